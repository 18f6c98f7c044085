#pragma once
// Column widths in pixels, estimated from the texts a table shows.
#include <string>
#include <string_view>
#include <vector>

#include "core/table/TableModes.h"
#include "core/table/TableModel.h"

namespace veltaro {

// The first column gets `first_col_width` whatever it holds; every other column
// min(max(longest x 8 + 18, 90), max_width), where longest is the larger of its
// heading's length and its longest cell text among the first 100 rows, in
// characters. One width per column, by position.
std::vector<int> estimate_column_widths(const std::vector<std::string>& headings,
                                        const std::vector<std::vector<std::string>>& rows,
                                        int first_col_width = 100, int max_width = 220);

struct ColumnFit {
    int width = 100;
    CellAlign align = CellAlign::Left;
};

// The widths and alignments that fitting gives the shown table, measured on its
// rows in sampled order (not the order a sort shows). Empty when no table is
// shown or it has no rows or no columns: then nothing is to change.
std::vector<ColumnFit> fit_column_widths(const TableModel& model, TableMode mode);

} // namespace veltaro
