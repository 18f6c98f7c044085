#pragma once
// Sorting the shown table by one column: the key of a cell text, the row order,
// and the per-column direction of the next click.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltaro {

// Ascending, numbers come first by value, then texts without regard to case,
// then empty cells.
struct SortKey {
    int group = 2;        // 0 number, 1 text, 2 empty
    double number = 0.0;  // group 0
    std::string text;     // group 1: stripped and lower-cased

    bool operator<(const SortKey& o) const;
};

// A text that, with every "," read as ".", is a decimal number (inf and -inf
// included) is a number; "nan" stays a text so that keys keep a strict order.
SortKey sort_key(std::string_view cell_text);

// The new order of the rows, as positions into `texts` (one cell text per row
// in the current display order). Stable in both directions: rows with equal
// keys keep their current order.
std::vector<std::size_t> sorted_row_order(const std::vector<std::string>& texts, bool descending);

// The sort state of one built table. Columns are told apart by position, so
// two columns with the same heading keep their own direction.
class SortState {
public:
    // The direction for a click on `column` (false = ascending); records the
    // sort and stores the opposite direction for that column's next click.
    bool take_click(std::size_t column);
    std::optional<std::size_t> sorted_column() const { return sorted_column_; }
    bool sorted_reverse() const { return sorted_reverse_; }
    // The heading of a column: its name, plus " ▲" or " ▼" on the sorted column.
    std::string heading(std::size_t column, std::string_view name) const;

private:
    std::map<std::size_t, bool> next_reverse_;
    std::optional<std::size_t> sorted_column_;
    bool sorted_reverse_ = false;
};

} // namespace veltaro
