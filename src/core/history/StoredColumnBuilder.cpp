/*
 * Gathers the cells of one column in the narrowest state that can hold them: a count of nulls,
 * then integers or doubles, then text. The state only moves forward. Each add call looks at the
 * state and, where the new cell does not fit, first converts what was gathered through to_numbers
 * or to_text, so cells keep their order. The finish call moves the buffers out, so it comes once,
 * after the last cell.
 */
#include "core/history/StoredColumnBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace veltaro {

namespace {
const double NaN = std::nan("");
}

StoredColumnBuilder::StoredColumnBuilder(std::string_view declared_type, std::size_t expected_rows)
    : declared_type_(declared_type), expected_rows_(expected_rows) {
    // Upper-casing lets finish compare the type exactly, so "real" counts as "REAL". The unsigned
    // char parameter matters because toupper is undefined for negative char values.
    std::transform(declared_type_.begin(), declared_type_.end(), declared_type_.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
}

void StoredColumnBuilder::to_numbers() {
    numbers_.reserve(expected_rows_);
    if (state_ == State::OnlyNulls) {
        numbers_.assign(nulls_, NaN);
    } else if (state_ == State::Integers) {
        // Integers 5 and 7 become 5.0 and 7.0 with positions 0 and 1; entry k of
        // integer_positions_ always belongs to entry k of ints_.
        for (std::size_t i = 0; i < ints_.size(); ++i) {
            numbers_.push_back(double(ints_[i]));
            integer_positions_.push_back(i);
        }
        // The exact integers stay in ints_ for a later switch to text.
    }
    state_ = State::Numbers;
}

void StoredColumnBuilder::to_text() {
    text_.reserve(expected_rows_);
    if (state_ == State::OnlyNulls) {
        for (std::size_t i = 0; i < nulls_; ++i) text_.add_missing();
    } else if (state_ == State::Integers) {
        for (auto v : ints_) text_.add(CellKind::Integer, std::to_string(v));
    } else if (state_ == State::Numbers) {
        // Walks both lists in step. For 5, NULL, 2.5 the positions are {0}: row 0 is written from
        // ints_, row 1 is NaN and so missing, row 2 is a float. Reading ints_ keeps
        // 9007199254740993 exact, which a double would round.
        std::size_t next_int = 0;
        for (std::size_t i = 0; i < numbers_.size(); ++i) {
            if (next_int < integer_positions_.size() && integer_positions_[next_int] == i)
                text_.add(CellKind::Integer, std::to_string(ints_[next_int++]));
            else if (std::isnan(numbers_[i])) text_.add_missing();
            else text_.add(CellKind::Float, float_text(numbers_[i]));
        }
    }
    ints_ = {};
    numbers_ = {};
    integer_positions_ = {};
    state_ = State::Text;
}

void StoredColumnBuilder::add_null() {
    switch (state_) {
    case State::OnlyNulls: ++nulls_; break;
    case State::Integers: to_numbers(); numbers_.push_back(NaN); break;
    case State::Numbers: numbers_.push_back(NaN); break;
    case State::Text: text_.add_missing(); break;
    }
}

void StoredColumnBuilder::add_integer(std::int64_t v) {
    switch (state_) {
    case State::OnlyNulls:
        // An integer column has no value for a missing cell, so nulls seen earlier force the
        // floating-point state, where NaN marks them.
        if (nulls_ == 0) {
            state_ = State::Integers;
            ints_.reserve(expected_rows_);
            ints_.push_back(v);
            return;
        }
        to_numbers();
        [[fallthrough]];
    case State::Numbers:
        // The size is taken before the push below, so it is the index the new value will get.
        integer_positions_.push_back(numbers_.size());
        ints_.push_back(v);
        numbers_.push_back(double(v));
        break;
    case State::Integers: ints_.push_back(v); break;
    case State::Text: text_.add(CellKind::Integer, std::to_string(v)); break;
    }
}

void StoredColumnBuilder::add_real(double v) {
    switch (state_) {
    case State::OnlyNulls:
    case State::Integers: to_numbers(); [[fallthrough]];
    case State::Numbers: numbers_.push_back(v); break;
    case State::Text: text_.add(CellKind::Float, float_text(v)); break;
    }
}

void StoredColumnBuilder::add_text(std::string_view v) {
    if (state_ != State::Text) to_text();
    text_.add_text(v);
}

Column StoredColumnBuilder::finish(std::string name) {
    switch (state_) {
    case State::Integers: return Column::integers(std::move(name), std::move(ints_));
    case State::Numbers: return Column::floats(std::move(name), std::move(numbers_));
    case State::Text: return text_.finish(std::move(name));
    case State::OnlyNulls: break;
    }
    // Only nulls, or no rows at all, reach this point.
    if (declared_type_ == "REAL") return Column::floats(std::move(name), std::vector<double>(nulls_, NaN));
    if (declared_type_ == "INTEGER") {
        if (nulls_ == 0) return Column::integers(std::move(name), {});
        return Column::floats(std::move(name), std::vector<double>(nulls_, NaN));
    }
    to_text();
    return text_.finish(std::move(name));
}

} // namespace veltaro
