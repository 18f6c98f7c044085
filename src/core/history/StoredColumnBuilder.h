#pragma once
// Builds a Dataset column from the values of one data-table column as SQLite
// hands them back, deciding the kind from what was stored: only integers give
// an integer column, numbers with NULLs or fractions a floating-point column,
// and any text a text column whose other cells keep their own kind.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Column.h"

namespace veltaro {

class StoredColumnBuilder {
public:
    // The column's declared SQL type decides the kind when no value does
    // (no rows, or only NULLs): "REAL" gives floats, "INTEGER" integers (floats
    // when there are rows, all missing), anything else text.
    // `expected_rows` only sizes the buffers.
    StoredColumnBuilder(std::string_view declared_type, std::size_t expected_rows);

    void add_null();
    void add_integer(std::int64_t v);
    void add_real(double v);
    void add_text(std::string_view v);
    Column finish(std::string name);

private:
    enum class State { OnlyNulls, Integers, Numbers, Text };
    void to_numbers();
    void to_text();

    State state_ = State::OnlyNulls;
    std::string declared_type_;
    std::size_t expected_rows_;
    std::size_t nulls_ = 0;
    std::vector<std::int64_t> ints_;
    std::vector<double> numbers_;
    // Positions in numbers_ that hold integers, so that a later text value
    // turns them into integer cells rather than floating-point ones.
    std::vector<std::size_t> integer_positions_;
    TextColumnBuilder text_;
};

} // namespace veltaro
