#pragma once
// The in-memory table: ordered, uniquely named columns over rows that carry a
// row label (their 0-based position in the source). A Dataset is a value:
// columns are shared immutably, so copying one costs nothing and never lets a
// holder see a change. A Dataset grown by later rows shares the storage of
// the one it grew from and writes behind what that one sees (GrowingVector.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Column.h"

namespace veltaro {

class Dataset {
public:
    Dataset() = default;
    // Labels 0..n-1 when none are given. All columns must have the same length.
    explicit Dataset(std::vector<Column> columns, std::vector<std::int64_t> labels = {});
    Dataset(std::vector<std::shared_ptr<const Column>> columns, GrowingVector<std::int64_t> labels);

    std::size_t row_count() const { return labels_.size(); }
    std::size_t column_count() const { return columns_.size(); }
    bool empty() const { return row_count() == 0 || column_count() == 0; }
    std::vector<std::string> names() const;

    const Column& column(std::size_t i) const { return *columns_[i]; }
    const std::shared_ptr<const Column>& column_ptr(std::size_t i) const { return columns_[i]; }
    const Column* find(std::string_view name) const;
    std::optional<std::size_t> index_of(std::string_view name) const;
    const GrowingVector<std::int64_t>& labels() const;

    Dataset with_column(std::size_t i, Column replacement) const;
    // This Dataset with `added` after its columns; `added` has one value per row
    // and a name none of them has.
    Dataset with_appended(Column added) const;
    // The same, sharing `added` (never null) instead of copying it.
    Dataset with_appended(std::shared_ptr<const Column> added) const;
    // This Dataset's rows followed by those of `later`, which has the same
    // column names and kinds in the same order; the later rows' labels
    // continue from this one's row count. Costs the later rows only while
    // this is the newest Dataset grown from its storage (Column::with_rows_of).
    Dataset with_rows_of(const Dataset& later) const;
    // Rows at the given positions in that order (labels kept).
    Dataset select_rows(const std::vector<std::size_t>& rows) const;
    // Rows at the given positions and the named columns in the given order.
    Dataset select(const std::vector<std::size_t>& rows, const std::vector<std::string>& names) const;
    Dataset select_mask(const std::vector<std::uint8_t>& mask) const;
    Dataset drop_empty_columns() const;
    // The columns among `names` (each once, in this Dataset's order; names it
    // lacks are passed over), with every row and its label. Shares the columns
    // and labels, never copies them.
    Dataset only_columns(const std::vector<std::string>& names) const;

private:
    std::vector<std::shared_ptr<const Column>> columns_;
    GrowingVector<std::int64_t> labels_;
};

// A floating-point column filled forward, in place: each NaN takes the nearest
// earlier value. For readers that fill vectors they own.
void forward_fill(std::vector<double>& values);

// Value conversions that every part names the same way.
Column numeric_coercion(const Column& c);
// Text read as date-times runs on several threads from this many rows on.
inline constexpr std::size_t PARALLEL_COERCION_ROWS = 50'000;
Column datetime_coercion(const Column& c);
// datetime_coercion(c) when share_reaches would find `threshold` of it valid,
// nullopt otherwise. Gives up once the rows that failed put the share out of
// reach, so a column of other texts costs a part of its rows only.
std::optional<Column> datetime_coercion_reaching(const Column& c, double threshold);
// Non-missing values / rows; no share for a column without rows.
std::optional<double> valid_share(const Column& c);
bool share_reaches(const Column& c, double threshold); // false without rows
bool any_valid(const Column& c);
// Text form of one value; nullopt for a missing value.
std::optional<std::string> text_form(const Column& c, std::size_t row);
// The cell text tables show: empty for missing, %.6g for floats, else the text form.
std::string format_cell(const Column& c, std::size_t row);
std::string format_cell(const Cell& cell);
// Unique header names: an empty name becomes "Unnamed: <position>", a repeat of an
// earlier name gets ".1", ".2", ... (the first free one), as spreadsheet users know it.
std::vector<std::string> make_unique_names(const std::vector<std::string>& raw);

} // namespace veltaro
