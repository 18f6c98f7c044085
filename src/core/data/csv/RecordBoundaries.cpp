#include "core/data/csv/RecordBoundaries.h"

#include <algorithm>
#include <cassert>

namespace veltaro {

namespace {

bool odd_quotes(std::string_view text) { return std::count(text.begin(), text.end(), '"') % 2 == 1; }

// The first cut at or after `from` when the text before `from` holds an odd
// (`inside`) or even number of quotes; text.size() when there is none.
std::size_t first_cut_from(std::string_view text, std::size_t from, bool inside) {
    assert(from >= 1);
    // `inside` is the parity of the quotes before p.
    for (std::size_t p = from; p < text.size(); ++p) {
        if (!inside && after_line_break(text, p)) return p;
        if (text[p] == '"') inside = !inside;
    }
    return text.size();
}

// The last cut of the text, given the parity of all its quotes; 0 when there is none.
std::size_t last_cut(std::string_view text, bool inside_before_end) {
    // Walking back, `inside` is the parity of the quotes before position p.
    bool inside = inside_before_end;
    for (std::size_t p = text.size(); p-- > 1;) {
        // The character at p is now behind the walk.
        if (text[p] == '"') inside = !inside;
        if (!inside && after_line_break(text, p)) return p;
    }
    return 0;
}

} // namespace

std::vector<std::size_t> block_piece_starts(std::string_view window, std::size_t pieces, bool to_last_cut) {
    const std::size_t n = window.size();
    pieces = std::clamp<std::size_t>(pieces, 1, std::max<std::size_t>(n, 1));
    // The quote parity before each nominal start, from the counts of the nominal pieces.
    std::vector<std::size_t> nominal(pieces + 1);
    for (std::size_t j = 0; j <= pieces; ++j) nominal[j] = n / pieces * j + std::min(j, n % pieces);
    std::vector<char> odd(pieces, 0);
    for (std::size_t j = 0; j < pieces; ++j) odd[j] = odd_quotes(window.substr(nominal[j], nominal[j + 1] - nominal[j]));
    std::vector<char> inside_before(pieces + 1, 0);
    for (std::size_t j = 1; j <= pieces; ++j) inside_before[j] = char(inside_before[j - 1] != odd[j - 1]);
    return piece_starts_from(window, nominal, inside_before, to_last_cut);
}

std::vector<std::size_t> piece_starts_from(std::string_view window, const std::vector<std::size_t>& nominal,
                                           const std::vector<char>& inside_before, bool to_last_cut) {
    const std::size_t n = window.size();
    assert(nominal.size() >= 2 && nominal.front() == 0 && nominal.back() == n);
    assert(inside_before.size() == nominal.size());
    assert(std::is_sorted(nominal.begin(), nominal.end()));
    const std::size_t pieces = nominal.size() - 1;
    std::size_t end = n;
    if (to_last_cut) {
        const std::size_t last = last_cut(window, inside_before[pieces]);
        if (last > 0) end = last;
    }
    const std::string_view block = window.substr(0, end);
    std::vector<std::size_t> cuts(pieces, 0);
    for (std::size_t k = 1; k < pieces; ++k)
        cuts[k] = nominal[k] < end && nominal[k] > 0 ? first_cut_from(block, nominal[k], inside_before[k]) : end;
    std::vector<std::size_t> starts{0};
    for (std::size_t j = 1; j < pieces; ++j)
        if (cuts[j] > starts.back() && cuts[j] < end) starts.push_back(cuts[j]);
    starts.push_back(end);
    assert(std::is_sorted(starts.begin(), starts.end()) && starts.size() >= 2);
    return starts;
}

} // namespace veltaro
