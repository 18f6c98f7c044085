#pragma once
// The cells of one sheet, as a workbook reader finds them, and the table they
// make: the sheet's first row (or another) is the header, the rows below it are labelled
// from 0, rows without any value are left out, and each column's kind follows
// the values that remain.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/Dataset.h"
#include "core/data/LoadControl.h"

namespace veltaro {

class SheetGrid {
public:
    // `control`'s cancel flag is looked at every few ten thousand cells.
    explicit SheetGrid(std::uint64_t max_cells, LoadControl control = {})
        : max_cells_(max_cells), control_(std::move(control)) {}

    // Stores one cell (0-based row and column); a later cell at the same place
    // replaces it. Missing cells need not be set. Text is copied. Throws
    // WorkbookLimitError when the used area would exceed the cell limit,
    // LoadCancelled when the load was cancelled.
    void set(std::uint32_t row, std::uint32_t column, const Cell& cell);
    // Leaves only the top-left cell of a merged area, where spreadsheets show its
    // value. Call once all cells are set. Throws std::runtime_error when the
    // areas so far cover more than the used area, which only overlapping ones can.
    void keep_first_of_merged(std::uint32_t first_row, std::uint32_t first_column,
                              std::uint32_t last_row, std::uint32_t last_column);

    // Row `header` (from 0) names the columns and the rows below it are the
    // data, labelled from 0; the rows above it are left out. Header names are
    // made unique, empty ones included; columns without any value are kept
    // (the loader removes them). A sheet without any value gives no columns.
    Dataset table(std::uint32_t header = 0) const;

private:
    struct StoredColumn {
        std::vector<CellKind> kinds;
        // Integer, Bool, DateTime, TimeOfDay: the value; Float: its bits;
        // Text: the index of the text among the column's texts.
        std::vector<std::int64_t> values;
        std::string chars;
        std::vector<std::uint64_t> text_ends;
    };
    Cell cell_at(const StoredColumn& c, std::size_t row) const;
    Column build_column(const StoredColumn& c, const std::vector<std::size_t>& rows, std::string name) const;

    std::uint64_t max_cells_;
    LoadControl control_;
    std::uint64_t cells_set_ = 0;
    std::vector<StoredColumn> columns_;
    std::uint32_t row_count_ = 0;
    // Count of non-missing cells per row: a row counts as empty when it drops to 0.
    std::vector<std::uint32_t> values_in_row_;
    std::uint64_t merged_cells_ = 0; // covered by the merged areas so far, within the used area
};

} // namespace veltaro
