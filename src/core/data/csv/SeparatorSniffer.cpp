#include "core/data/csv/SeparatorSniffer.h"

#include <map>
#include <vector>

namespace veltaro {

std::string_view first_characters(std::string_view utf8, std::size_t chars) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        bool starts_character = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (starts_character && seen++ == chars) return utf8.substr(0, i);
    }
    return utf8;
}

namespace {

// The number of separators outside quotes on each non-blank line, read with
// the same quoting rule as the parser (a quote opens only at a field's start).
std::vector<std::size_t> separators_per_line(std::string_view sample, char sep, bool may_be_cut) {
    std::vector<std::size_t> counts;
    std::size_t count = 0;
    bool line_has_text = false, in_quotes = false, field_start = true;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        char c = sample[i];
        if (in_quotes) {
            if (c == '"') {
                if (i + 1 < sample.size() && sample[i + 1] == '"') ++i;
                else in_quotes = false;
            }
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (line_has_text) counts.push_back(count);
            count = 0;
            line_has_text = false;
            field_start = true;
            continue;
        }
        line_has_text = true;
        if (c == sep) { ++count; field_start = true; continue; }
        if (c == '"' && field_start) in_quotes = true;
        field_start = false;
    }
    if (line_has_text && (!may_be_cut || counts.empty())) counts.push_back(count);
    return counts;
}

} // namespace

std::optional<char> sniff_separator(std::string_view sample, std::string_view candidates, bool may_be_cut) {
    // "Nearly every line": one odd line in ten is forgiven (a title, a footer).
    constexpr double MIN_CONSISTENCY = 0.9;
    std::optional<char> best;
    double best_consistency = 0.0;
    for (char sep : candidates) {
        std::vector<std::size_t> counts = separators_per_line(sample, sep, may_be_cut);
        if (counts.empty()) continue;
        std::map<std::size_t, std::size_t> frequency;
        for (auto c : counts) ++frequency[c];
        // The most frequent count; between equally frequent counts the larger wins.
        std::size_t mode = 0, mode_lines = 0;
        for (auto& [c, lines] : frequency)
            if (lines >= mode_lines) { mode = c; mode_lines = lines; }
        bool splits_lines = mode > 0;
        double consistency = double(mode_lines) / double(counts.size());
        bool consistent = consistency >= MIN_CONSISTENCY;
        // Candidates come in order of preference: a later one must be strictly better.
        if (splits_lines && consistent && consistency > best_consistency) {
            best = sep;
            best_consistency = consistency;
        }
    }
    return best;
}

} // namespace veltaro
