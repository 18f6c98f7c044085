#pragma once
// One column of a Dataset: a name, a kind and one value per row, stored as a
// typed vector. Columns are immutable once built; Datasets share them, and a
// column grown by later rows shares its earlier rows' storage with the column
// it grew from (GrowingVector.h says who may read and append on which thread).
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/GrowingVector.h"
#include "core/data/Values.h"

namespace veltaro {

enum class Kind : std::uint8_t { Integer, Float, Bool, DateTime, Text };

// The kind of one cell of a text column. A text column may hold values of
// several kinds (numbers mixed with words, time-of-day values); each cell keeps
// its own kind and its text form, from which the value reads back exactly.
enum class CellKind : std::uint8_t { Missing, Text, Integer, Float, Bool, DateTime, TimeOfDay };

constexpr DateTimeUs MISSING_DATETIME = std::numeric_limits<std::int64_t>::min();

// One value as the views see it. `text` points into the column and lives as long as it.
struct Cell {
    CellKind kind = CellKind::Missing;
    std::int64_t integer = 0;   // Integer, DateTime (microseconds), Bool (0/1), TimeOfDay (us of day)
    double number = 0.0;        // Float
    std::string_view text;      // Text; for other kinds in a text column, their text form
};

const char* kind_name(Kind k); // "integer", "float", "bool", "datetime", "text"

class Column {
public:
    Column() = default;
    // Missing values: NaN in a float column, MISSING_DATETIME in a date-time column.
    // Integer and true/false columns have no missing values by definition.
    static Column integers(std::string name, std::vector<std::int64_t> values);
    static Column floats(std::string name, std::vector<double> values);
    static Column bools(std::string name, std::vector<std::uint8_t> values);
    static Column datetimes(std::string name, std::vector<DateTimeUs> values);

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    std::size_t size() const { return size_; }
    bool is_numeric() const { return kind_ == Kind::Integer || kind_ == Kind::Float || kind_ == Kind::Bool; }
    bool is_datetime() const { return kind_ == Kind::DateTime; }
    bool is_text() const { return kind_ == Kind::Text; }

    bool is_missing(std::size_t row) const;
    Cell cell(std::size_t row) const;
    // A numeric column's value as a double (true/false as 1 and 0, missing as NaN).
    double number_at(std::size_t row) const;

    const GrowingVector<std::int64_t>& int_values() const { return ints_; }     // Integer, DateTime
    const GrowingVector<double>& float_values() const { return floats_; }       // Float
    const GrowingVector<std::uint8_t>& bool_values() const { return bools_; }   // Bool
    std::string_view text_at(std::size_t row) const;                          // Text
    CellKind cell_kind(std::size_t row) const { return kinds_[row]; }         // Text

    Column renamed(std::string name) const;
    // The rows at the given positions, in that order.
    Column take(const std::vector<std::size_t>& rows) const;
    // The `count` rows from `first` on: take of first, first+1, ... at the cost
    // of a copy. first + count must not pass size().
    Column slice(std::size_t first, std::size_t count) const;
    // This column's rows followed by those of `later`, a column of the same
    // name and kind, each cell as it stands (a text cell keeps its text form).
    // Costs the later rows only while this is the newest column grown from
    // its storage and the room reserved there lasts (GrowingVector).
    Column with_rows_of(const Column& later) const;

private:
    friend class TextColumnBuilder;
    std::string name_;
    Kind kind_ = Kind::Text;
    std::size_t size_ = 0;
    GrowingVector<std::int64_t> ints_;
    GrowingVector<double> floats_;
    GrowingVector<std::uint8_t> bools_;
    // Text: all cells' texts back to back, cell i ends at ends_[i].
    GrowingVector<char> chars_;
    GrowingVector<std::uint64_t> ends_;
    GrowingVector<CellKind> kinds_;
};

// Builds a text column cell by cell.
class TextColumnBuilder {
public:
    void reserve(std::size_t rows, std::size_t bytes = 0);
    void add_text(std::string_view text) { add(CellKind::Text, text); }
    void add_missing() { add(CellKind::Missing, {}); }
    // A non-text value inside a text column, given by its text form.
    void add(CellKind kind, std::string_view text_form);
    void add_cell(const Cell& cell);
    // The cells of `later` after the ones added here; `later` is left empty
    // with its storage kept.
    void append(TextColumnBuilder& later);
    // No cells, the storage kept.
    void clear();
    std::size_t size() const { return kinds_.size(); }
    // The bytes of all texts added so far.
    std::size_t text_bytes() const { return chars_.size(); }
    Column finish(std::string name);

private:
    std::vector<char> chars_;
    std::vector<std::uint64_t> ends_;
    std::vector<CellKind> kinds_;
};

} // namespace veltaro
