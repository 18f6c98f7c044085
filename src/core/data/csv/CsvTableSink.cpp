/*
 * Grows, drops and joins the table's columns. New columns in a sink that is filling or absorbing
 * come from add_column(), which applies the column cap and the cell limit. A piece's sink is set
 * up by restart_after(), filled by the tokenizer, then joined through begin_absorb(),
 * absorb_column() and end_absorb(). Row counts change only in that last step, because the column
 * tasks still read them.
 */
#include "core/data/csv/CsvTableSink.h"

#include <cassert>


#include "core/data/Dataset.h"

namespace veltaro {

void CsvTableSink::too_many_columns() {
    throw CsvSyntaxError("Too many columns: a record holds more than " + std::to_string(MAX_CSV_COLUMNS) + " fields");
}

void CsvTableSink::add_column(std::size_t leading_missing) {
    std::size_t i = columns_.size();
    if (i == MAX_CSV_COLUMNS) too_many_columns();
    // Tested with the new column counted: 15 rows and i = 3 make 60 cells. Past the limit,
    // drop_columns() clears the roles first, so the builder added below is a Skip one too.
    if (!over_cell_limit_ && exceeds_cell_limit(rows_before_ + rows_, i + 1)) drop_columns();
    columns_.emplace_back(i < roles_.size() ? roles_[i] : other_, leading_missing, expected_rows_);
}

void CsvTableSink::take_choice() {
    assert(roles_.empty());
    const std::vector<bool> built = chosen_(make_unique_names(header_));
    assert(built.size() == header_.size());
    // Roles cover the header's positions only, so a column that a longer record adds later takes
    // other_ and is built.
    for (std::size_t i = 0; i < header_.size(); ++i) roles_.push_back(i < built.size() && built[i] ? other_ : Role::Skip);
}

void CsvTableSink::drop_columns() {
    over_cell_limit_ = true;
    roles_.clear();
    other_ = Role::Skip;
    for (CsvColumnBuilder& c : columns_) c = CsvColumnBuilder(Role::Skip, 0, 0);
}

std::vector<std::string> CsvTableSink::names() const {
    std::vector<std::string> raw = header_;
    raw.resize(columns_.size());  // columns beyond the header have no name yet
    return make_unique_names(raw);
}

void CsvTableSink::restart_after(const CsvTableSink& before, std::size_t expected_rows) {
    assert(before.header_done_ && before.column_ == 0);
    roles_ = before.roles_;
    other_ = before.other_;
    expected_rows_ = expected_rows;
    max_cells_ = before.max_cells_;
    header_.clear();
    header_done_ = true;
    column_ = rows_ = 0;
    // Lags behind the file while earlier pieces are unjoined, so begin_absorb() tests the limit
    // again with the full row sum.
    rows_before_ = before.rows_before_ + before.rows_;
    over_cell_limit_ = before.over_cell_limit_;
    if (columns_.size() > before.columns_.size()) columns_.resize(before.columns_.size(), {Role::Skip, 0, 0});
    while (columns_.size() < before.columns_.size()) columns_.emplace_back(Role::Skip, 0, 0);
    for (std::size_t i = 0; i < columns_.size(); ++i) columns_[i].restart_after(before.columns_[i], expected_rows);
}

void CsvTableSink::absorb(const std::vector<CsvTableSink*>& later, WorkerPool& pool) {
    std::size_t later_rows = 0;
    for (const CsvTableSink* l : later) later_rows += l->rows_;
    const std::size_t columns = begin_absorb(later);
    // Joining copies the values once: threads pay off for many of them only.
    const bool worth_threads = later_rows * columns >= 100'000;
    pool.run(columns, [&](std::size_t i) { absorb_column(i); }, worth_threads);
    end_absorb();
}

std::size_t CsvTableSink::begin_absorb(std::vector<CsvTableSink*> later) {
    assert(header_done_ && column_ == 0 && absorbing_.empty());
    // A column that first appears in later records was missing in every row
    // before them: here, and in the later sinks that lack it.
    std::uint64_t rows_after = rows_before_ + rows_;
    bool later_over_limit = false;
    // rows_ stays fixed in this loop. With 100 rows here and later sinks of 10 and 20, a column
    // new in the second gets 100 leading missing values; absorb_column() adds the other 10.
    for (const CsvTableSink* l : later) {
        assert(l->header_done_ && l->column_ == 0);
        rows_after += l->rows_;
        later_over_limit = later_over_limit || l->over_cell_limit_;
        while (columns_.size() < l->columns_.size()) add_column(rows_);
    }
    // Refused before the later values are copied in.
    if (!over_cell_limit_ && (later_over_limit || exceeds_cell_limit(rows_after, columns_.size()))) drop_columns();
    absorbing_ = std::move(later);
    return columns_.size();
}

// Touches column i alone, and columns_ no longer grows by now, so tasks for different columns can
// run at once.
void CsvTableSink::absorb_column(std::size_t i) {
    for (CsvTableSink* l : absorbing_) {
        if (i < l->columns_.size()) columns_[i].absorb(l->columns_[i], l->rows_);
        else columns_[i].add_missing_run(l->rows_);
    }
}

void CsvTableSink::end_absorb() {
    for (CsvTableSink* l : absorbing_) {
        rows_ += l->rows_;
        l->rows_ = 0;
    }
    absorbing_.clear();
}

} // namespace veltaro
