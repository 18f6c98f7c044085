#include "core/history/ColumnNameSanitizer.h"

#include "core/data/TextEncoding.h"
#include "core/history/WordCharacters.h"

namespace veltaro {

namespace {

// White space at the ends needs no trimming of its own: it is a run of
// non-word characters, which becomes "_" and is then cut from the ends.
std::string word_runs(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    bool in_gap = false;
    std::size_t pos = 0;
    while (pos < name.size()) {
        std::size_t start = pos;
        char32_t cp = next_code_point(name, pos);
        if (is_word_character(cp)) {
            if (in_gap) out += '_';
            in_gap = false;
            out.append(name.substr(start, pos - start));
        } else {
            in_gap = true;
        }
    }
    // A gap at the end is dropped with the trailing "_" it would have been.
    std::size_t first = out.find_first_not_of('_');
    if (first == std::string::npos) return {};
    std::size_t last = out.find_last_not_of('_');
    return out.substr(first, last - first + 1);
}

bool begins_with_decimal_digit(const std::string& name) {
    std::size_t pos = 0;
    return !name.empty() && is_decimal_digit(next_code_point(name, pos));
}

// The name before it is made unique.
std::string base_name(std::string_view name) {
    std::string words = word_runs(name);
    if (words.empty()) return "column";
    if (!begins_with_decimal_digit(words)) return words;
    return "c_" + words;
}

} // namespace

std::string lowercase_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t pos = 0;
    while (pos < name.size()) {
        std::size_t start = pos;
        char32_t cp = next_code_point(name, pos);
        if (cp == INVALID_CODE_POINT) out.append(name.substr(start, pos - start));
        else append_utf8(out, simple_lowercase(cp));
    }
    return out;
}

bool UsedColumnNames::contains(std::string_view sql_name) const { return lower_names_.count(lowercase_name(sql_name)) != 0; }

std::string sanitize_column_name(std::string_view name, UsedColumnNames& used) {
    std::string base = base_name(name);
    // "_" and decimal digits are their own lower case, so the lower-case form of
    // base + "_N" is the lower-case base + "_N".
    std::string lower_base = lowercase_name(base);
    if (used.lower_names_.insert(lower_base).second) return base;
    std::size_t& next = used.next_suffix_.try_emplace(lower_base, 2).first->second;
    for (;; ++next) {
        std::string suffix(1, '_');
        suffix += std::to_string(next);
        if (used.lower_names_.insert(lower_base + suffix).second) {
            ++next;
            return base + suffix;
        }
    }
}

} // namespace veltaro
