/*
 * Collects a sheet's cells into per-column storage and turns them into a Dataset. set() grows the
 * used area and stores kinds, values and text, keep_first_of_merged() then blanks the covered
 * cells, and table() picks the rows that still hold a value and has build_column() choose each
 * column's type. Both set() and keep_first_of_merged() keep values_in_row_ in step with the stored
 * kinds, and table() relies on it to skip empty rows. Merging must come after the cells are set,
 * since it measures areas against the used area reached so far.
 */
#include "core/data/workbook/SheetGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "core/data/Values.h"
#include "core/data/workbook/WorkbookLimits.h"

namespace veltaro {

void SheetGrid::set(std::uint32_t row, std::uint32_t column, const Cell& cell) {
    constexpr std::uint64_t CANCEL_CHECK_CELLS = 1 << 15;
    // The mask works because the interval is a power of two: the check runs on every 32768th call,
    // and calls with a missing cell count too.
    if ((++cells_set_ & (CANCEL_CHECK_CELLS - 1)) == 0) control_.throw_if_cancelled();
    // A missing cell neither widens the used area nor clears a value stored earlier at the same
    // place.
    if (cell.kind == CellKind::Missing) return;
    // The area is a full rectangle from the top-left cell. With 5 rows and 2 columns in use, a
    // cell at row 9, column 3 makes it 10 x 4 = 40 cells, however few of them hold a value.
    std::uint64_t rows = std::max<std::uint64_t>(row_count_, std::uint64_t(row) + 1);
    std::uint64_t cols = std::max<std::uint64_t>(columns_.size(), std::uint64_t(column) + 1);
    // Checked before anything grows, so a single cell far out cannot allocate the area.
    if (rows * cols > max_cells_)
        throw WorkbookLimitError("the sheet's used area exceeds " + count_text(std::int64_t(max_cells_)) + " cells");
    if (column >= columns_.size()) columns_.resize(column + 1);
    if (row >= row_count_) {
        row_count_ = row + 1;
        values_in_row_.resize(row_count_, 0);
    }
    StoredColumn& c = columns_[column];
    // A column's vectors reach only down to its own last stored row, so they may be shorter than
    // row_count_. Readers of kinds and values must check the row or know that a value is there.
    if (row >= c.kinds.size()) {
        c.kinds.resize(row + 1, CellKind::Missing);
        c.values.resize(row + 1, 0);
    }
    // Counted only when the place was empty, so replacing a cell does not count it twice. This
    // must run before the kind is overwritten.
    if (c.kinds[row] == CellKind::Missing) ++values_in_row_[row];
    c.kinds[row] = cell.kind;
    switch (cell.kind) {
    case CellKind::Float: c.values[row] = std::bit_cast<std::int64_t>(cell.number); break;
    case CellKind::Text:
        // The value is the index the new text is about to get in text_ends, so it is taken before
        // the push. Replacing a text cell points it at the new text; the old characters stay in
        // `chars`.
        c.values[row] = std::int64_t(c.text_ends.size());
        c.chars.append(cell.text);
        c.text_ends.push_back(c.chars.size());
        break;
    default: c.values[row] = cell.integer; break;
    }
}

void SheetGrid::keep_first_of_merged(std::uint32_t first_row, std::uint32_t first_column,
                                     std::uint32_t last_row, std::uint32_t last_column) {
    if (first_row > last_row || first_column > last_column) return;
    // An area that starts outside the used area covers no stored cell. Returning here also keeps
    // the subtractions below from wrapping.
    if (first_row >= row_count_ || first_column >= columns_.size()) return;
    // Merged areas do not overlap, so together they cover at most the used area;
    // a list that covers more would take hours to apply.
    merged_cells_ += (std::uint64_t(std::min(last_row, row_count_ - 1)) - first_row + 1) *
                     (std::min<std::uint64_t>(last_column, columns_.size() - 1) - first_column + 1);
    // The area is first clipped to the used one. In a sheet of 10 rows and 5 columns, rows 2 to 4
    // and columns 1 to 9 count as 3 x 4 = 12 cells. The total runs over all calls and is checked
    // before any cell of this area is blanked.
    if (merged_cells_ > std::uint64_t(row_count_) * columns_.size())
        throw std::runtime_error("the sheet's merged areas overlap");
    for (std::uint32_t col = first_column; col <= last_column && col < columns_.size(); ++col) {
        StoredColumn& c = columns_[col];
        for (std::uint32_t row = first_row; row <= last_row && row < c.kinds.size(); ++row) {
            if (row == first_row && col == first_column) continue;
            if (c.kinds[row] == CellKind::Missing) continue;
            // Only the kind changes; the old value stays in `values` but is not read, because
            // cell_at() goes by the kind. The row count drops with it, so a row whose values were
            // all covered is left out by table().
            c.kinds[row] = CellKind::Missing;
            --values_in_row_[row];
        }
    }
}

Cell SheetGrid::cell_at(const StoredColumn& c, std::size_t row) const {
    Cell cell;
    // Rows below the column's last stored cell have no entry, so they give a default Cell.
    if (row >= c.kinds.size()) return cell;
    cell.kind = c.kinds[row];
    switch (cell.kind) {
    case CellKind::Missing: break;
    case CellKind::Float: cell.number = std::bit_cast<double>(c.values[row]); break;
    case CellKind::Text: {
        auto k = std::size_t(c.values[row]);
        // Each text runs from the end of the one before to its own end. With "ab" and "cde"
        // stored, text_ends is 2 and 5, so index 1 starts at 2 and is 3 characters long. The view
        // points into `chars` and holds only while that string is unchanged.
        std::uint64_t begin = k == 0 ? 0 : c.text_ends[k - 1];
        cell.text = std::string_view(c.chars).substr(begin, c.text_ends[k] - begin);
        break;
    }
    default: cell.integer = c.values[row]; break;
    }
    return cell;
}

Column SheetGrid::build_column(const StoredColumn& c, const std::vector<std::size_t>& rows, std::string name) const {
    std::size_t missing = 0, integers = 0, floats = 0, bools = 0, datetimes = 0;
    for (std::size_t r : rows) {
        switch (r < c.kinds.size() ? c.kinds[r] : CellKind::Missing) {
        case CellKind::Missing: ++missing; break;
        case CellKind::Integer: ++integers; break;
        case CellKind::Float: ++floats; break;
        case CellKind::Bool: ++bools; break;
        case CellKind::DateTime: ++datetimes; break;
        // Text and times of day get no count of their own but are still part of `present`, so a
        // single one rules out the typed columns below and the column becomes text.
        default: break;
        }
    }
    const std::size_t present = rows.size() - missing;
    // Integer and true/false columns cannot hold a missing value.
    const bool all_integers = integers == rows.size();
    // Compared with the present cells only, since a float column can show a gap as NaN. The cells
    // 1, missing, 3 give 2 integers out of 3 rows, so the column becomes 1.0, NaN, 3.0.
    const bool all_numbers = integers + floats == present;
    const bool all_datetimes = datetimes == present;
    const bool all_bools = bools == rows.size();

    // With no rows the counts are all 0 and every test above holds; the checks for emptiness send
    // such a column on to the float case.
    if (all_integers && !rows.empty()) {
        std::vector<std::int64_t> v;
        v.reserve(rows.size());
        // Reading `values` without a bounds check works here because each row was counted as an
        // integer, which means it lies within the column's vectors.
        for (std::size_t r : rows) v.push_back(c.values[r]);
        return Column::integers(std::move(name), std::move(v));
    }
    // True/false cells with a gap among them match no typed case and end up as text.
    if (all_bools && !rows.empty()) {
        std::vector<std::uint8_t> v;
        v.reserve(rows.size());
        for (std::size_t r : rows) v.push_back(c.values[r] ? 1 : 0);
        return Column::bools(std::move(name), std::move(v));
    }
    // A column without any value also passes all_datetimes, as 0 equals 0, so `present` has to be
    // above 0.
    if (all_datetimes && present > 0) {
        std::vector<DateTimeUs> v;
        v.reserve(rows.size());
        for (std::size_t r : rows) v.push_back(cell_at(c, r).kind == CellKind::DateTime ? c.values[r] : MISSING_DATETIME);
        return Column::datetimes(std::move(name), std::move(v));
    }
    if (all_numbers) { // also the column without any value, which the loader drops
        std::vector<double> v;
        v.reserve(rows.size());
        for (std::size_t r : rows) {
            Cell cell = cell_at(c, r);
            v.push_back(cell.kind == CellKind::Integer ? double(cell.integer)
                        : cell.kind == CellKind::Float ? cell.number : std::nan(""));
        }
        return Column::floats(std::move(name), std::move(v));
    }
    TextColumnBuilder b;
    b.reserve(rows.size(), c.chars.size());
    for (std::size_t r : rows) b.add_cell(cell_at(c, r));
    return b.finish(std::move(name));
}

Dataset SheetGrid::table(std::uint32_t header) const {
    // The header row is the header even when it is empty (its columns then
    // take the names of empty header cells); leading empty rows are data rows
    // like any other and go as empty rows, leaving gaps in the labels.
    if (row_count_ <= header) return Dataset();

    std::vector<std::size_t> rows;
    std::vector<std::int64_t> labels;
    for (std::size_t r = header + 1; r < row_count_; ++r) {
        if (values_in_row_[r] == 0) continue;
        rows.push_back(r);
        // Labels count from the row after the header and keep the gaps: with header 0 and row 2
        // empty, rows 1 and 3 are labelled 0 and 2.
        labels.push_back(std::int64_t(r - header - 1));
    }

    // A header cell that is not text is named by its text form (2020 gives "2020").
    TextColumnBuilder header_texts;
    // One cell is added for each column, empty ones included, so that name i belongs to column i.
    for (const StoredColumn& c : columns_) header_texts.add_cell(cell_at(c, header));
    Column header_column = header_texts.finish({});
    std::vector<std::string> raw_names;
    for (std::size_t i = 0; i < columns_.size(); ++i) raw_names.emplace_back(header_column.text_at(i));
    std::vector<std::string> names = make_unique_names(raw_names);

    std::vector<Column> columns;
    columns.reserve(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns.push_back(build_column(columns_[i], rows, std::move(names[i])));
    return Dataset(std::move(columns), std::move(labels));
}

} // namespace veltaro
