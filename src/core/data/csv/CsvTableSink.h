#pragma once
// Receives the tokenizer's fields and builds the table's columns: the first
// record names the columns, every later one adds a row. A record longer than
// the header adds columns (missing in the rows before); a shorter one leaves
// the rest of its row missing.
//
// The records of a large file are split into pieces that are built on their
// own (a sink restarted after the joined one per piece) and joined in file
// order (absorb()); the joined sink equals the one that would have seen every
// record.
//
// A table of more cells than its limit (max_text_table_cells of the file) is
// never built: once the rows seen (with those before a piece) times the columns pass it, the sink drops
// its columns and only counts on, so that the reader can refuse the file with
// its true size after reading it to the end in constant memory.
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/WorkerPool.h"
#include "core/data/ColumnChoice.h"
#include "core/data/TableLimits.h"
#include "core/data/csv/CsvColumnBuilder.h"
#include "core/data/csv/CsvTokenizer.h"

namespace veltaro {

// A record of more fields than this is no table a person reads: a line of a
// million separators would otherwise take gigabytes of column builders.
inline constexpr std::size_t MAX_CSV_COLUMNS = 100'000;

// The table holds more cells than `limit`: `rows` records of the file (the
// header not counted) x `columns` columns.
class CsvCellLimitError : public std::runtime_error {
public:
    CsvCellLimitError(std::uint64_t record_count, std::uint64_t column_count, std::uint64_t cell_limit)
        : std::runtime_error("the table has more cells than a table may hold"), rows(record_count),
          columns(column_count), limit(cell_limit) {}
    std::uint64_t rows, columns, limit;
};

class CsvTableSink {
public:
    using Role = CsvColumnBuilder::Role;

    // The sink of the file's first records, header included. `roles` gives the
    // role of each column by position; columns beyond it take `other`. Past
    // `max_cells` cells the sink only counts (see over_cell_limit()).
    CsvTableSink(std::vector<Role> roles, Role other, std::size_t expected_rows, std::uint64_t max_cells)
        : roles_(std::move(roles)), other_(other), expected_rows_(expected_rows), max_cells_(max_cells) {}
    // For a sink made without roles, before the header ends: `chosen` names
    // the header's columns that take `other`; the rest are skipped.
    void choose_columns(ColumnChoice chosen) {
        assert(roles_.empty() && !header_done_);
        chosen_ = std::move(chosen);
    }

    // Makes this sink one for the records after the ones `before` has seen (no
    // header): it starts with the columns of `before`, each continuing its
    // kind, and keeps its storage for the new values.
    void restart_after(const CsvTableSink& before, std::size_t expected_rows);
    // Takes in the records that the `later` sinks, in file order, saw after the
    // ones seen here; each was restarted after this sink or after one it
    // absorbed. Columns are joined on the pool's threads. Leaves the later
    // sinks empty, their storage kept.
    void absorb(const std::vector<CsvTableSink*>& later, WorkerPool& pool);
    // absorb() in three steps, so that the columns can be joined as tasks of
    // a job that does other work too: begin_absorb() gives the number of
    // columns, absorb_column() joins one (each once, on any thread, none
    // touching this sink otherwise meanwhile), end_absorb() completes it.
    // The later sinks must stay untouched until end_absorb().
    std::size_t begin_absorb(std::vector<CsvTableSink*> later);
    void absorb_column(std::size_t i);
    void end_absorb();

    void field(std::string_view text) {
        if (!header_done_) {
            if (header_.size() == MAX_CSV_COLUMNS) too_many_columns();
            header_.emplace_back(text);
            return;
        }
        if (column_ == columns_.size()) add_column(rows_);
        columns_[column_++].add(text);
    }

    void end_record() {
        if (!header_done_) {
            header_done_ = true;
            if (chosen_) take_choice();
            for (std::size_t i = 0; i < header_.size(); ++i) add_column(0);
            return;
        }
        // The fields a record lacks are missing; a sink over the cell limit holds none.
        if (!over_cell_limit_)
            while (column_ < columns_.size()) columns_[column_++].add_missing();
        column_ = 0;
        ++rows_;
        if (!over_cell_limit_ && exceeds_cell_limit(rows_before_ + rows_, columns_.size())) drop_columns();
    }

    bool has_header() const { return header_done_; }
    std::size_t rows() const { return rows_; }
    // Whether the records seen make a table of more than max_cells() cells;
    // the columns then hold nothing (every one a Skip builder).
    bool over_cell_limit() const { return over_cell_limit_; }
    std::uint64_t max_cells() const { return max_cells_; }
    std::vector<std::string> names() const;
    std::vector<CsvColumnBuilder>& columns() { return columns_; }

private:
    [[noreturn]] static void too_many_columns();
    void add_column(std::size_t leading_missing);
    bool exceeds_cell_limit(std::uint64_t rows, std::uint64_t columns) const { return rows * columns > max_cells_; }
    // From here on the sink only counts records and columns.
    void drop_columns();
    // Roles by position from chosen_ over the header's names.
    void take_choice();

    std::vector<Role> roles_;
    Role other_;
    std::size_t expected_rows_;
    std::uint64_t max_cells_;
    std::vector<std::string> header_;
    bool header_done_ = false;
    std::vector<CsvColumnBuilder> columns_;
    std::size_t column_ = 0;
    std::size_t rows_ = 0;
    // Records of the file before this sink's, as far as joined when it started.
    std::uint64_t rows_before_ = 0;
    bool over_cell_limit_ = false;
    std::vector<CsvTableSink*> absorbing_;  // between begin_absorb() and end_absorb()
    ColumnChoice chosen_;  // asked once, when the header ends
};

} // namespace veltaro
