/*
 * Orders table rows by the cell texts of one column and remembers the direction of each column's
 * next click. sort_key turns a text into a group and a value, SortKey::operator< compares these,
 * and sorted_row_order sorts positions and leaves the texts where they are. SortState does no
 * sorting itself; take_click yields the direction that sorted_row_order expects as `descending`.
 */
#include "core/table/SortKey.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/data/TextCase.h"
#include "core/data/Values.h"

namespace veltaro {

namespace {

// ASCII and the Latin-1 capitals (the umlauts among them), so that "Öl" and
// "öl" sort together; other scripts keep their case.
std::string lower_case(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            out[i] = ascii_lower(char(c));
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // In UTF-8 "Ö" is C3 96, and adding 0x20 to the second byte gives C3 B6, "ö". The
            // extra ++i steps over that byte.
            unsigned char d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = char(d + 0x20); // U+00C0..U+00DE without U+00D7
            ++i;
        }
    }
    return out;
}

} // namespace

bool SortKey::operator<(const SortKey& o) const {
    if (group != o.group) return group < o.group;
    if (group == 0) return number < o.number;
    if (group == 1) return text < o.text;
    return false;
}

SortKey sort_key(std::string_view cell_text) {
    std::string_view s = trim(cell_text);
    if (s.empty()) return {};
    std::string dotted(s);
    // A comma counts as a decimal mark, so "1,5" sorts as 1.5 and "1,234" as 1.234.
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    if (auto n = parse_number(dotted); n && !std::isnan(n->value)) return {0, n->value, {}};
    return {1, 0.0, lower_case(s)};
}

std::vector<std::size_t> sorted_row_order(const std::vector<std::string>& texts, bool descending) {
    std::vector<SortKey> keys;
    keys.reserve(texts.size());
    for (auto& t : texts) keys.push_back(sort_key(t));
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Swapping the operands, rather than reversing an ascending result, keeps equal rows in their
    // order. Descending order puts empty cells first.
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

bool SortState::take_click(std::size_t column) {
    auto it = next_reverse_.find(column);
    // A column without an entry starts ascending. Clicks on other columns leave its entry alone,
    // so clicking 0, 1, 0 sorts column 0 descending the second time.
    const bool reverse = it != next_reverse_.end() && it->second;
    sorted_column_ = column;
    sorted_reverse_ = reverse;
    next_reverse_[column] = !reverse;
    return reverse;
}

std::string SortState::heading(std::size_t column, std::string_view name) const {
    std::string out(name);
    if (sorted_column_ == column) out += sorted_reverse_ ? " \u25BC" : " \u25B2";
    return out;
}

} // namespace veltaro
