#include "core/data/csv/CsvColumnBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/HugePages.h"
#include "core/WorkerPool.h"
#include "core/data/Dataset.h"
#include "core/data/TypeNormalization.h"
#include "core/data/csv/CsvColumnKinds.h"
#include "core/data/csv/FieldNumbers.h"

namespace veltaro {

namespace {

bool is_number(const std::optional<ParsedNumber>& p) { return p && !std::isnan(p->value); }

// Whether the normalization could turn this text column into numbers. Stops as
// soon as both readings have failed on too many rows to reach the share, so a
// column of words or dates costs a fifth of its rows at most, read on several
// threads: failures only add up, so once their sum puts the share out of reach
// it stays there, whichever rows were looked at.
bool may_become_numeric(const Column& text) {
    const std::size_t n = text.size();
    std::atomic<std::size_t> failed_direct = 0, failed_comma = 0;
    auto out_of_reach = [&] {
        return !reaches_normalize_share(n - failed_direct.load(), n) &&
               !reaches_normalize_share(n - failed_comma.load(), n);
    };
    // Rows read between two looks at the sum.
    constexpr std::size_t STRIDE = 1024;
    WorkerPool pool(usable_threads());
    run_ranges(pool, n, PARALLEL_COERCION_ROWS, [&](std::size_t begin, std::size_t end) {
        std::string scratch;
        for (std::size_t first = begin; first < end && !out_of_reach(); first += STRIDE) {
            std::size_t direct = 0, comma = 0;
            for (std::size_t i = first; i < std::min(end, first + STRIDE); ++i) {
                if (text.cell_kind(i) == CellKind::Missing) {
                    ++direct;
                    ++comma;
                } else {
                    FieldNumbers readings = field_numbers(trim(text.text_at(i)), scratch);
                    direct += !is_number(readings.direct);
                    comma += !is_number(readings.comma);
                }
            }
            failed_direct += direct;
            failed_comma += comma;
        }
    });
    return n == 0 || !out_of_reach();
}

} // namespace

void CsvColumnBuilder::Numbers::reserve(std::size_t n) {
    if (whole) reserve_huge_paged(ints, n);
    else reserve_huge_paged(values, n);
}

void CsvColumnBuilder::Numbers::to_floating() {
    if (!whole) return;
    whole = false;
    reserve_huge_paged(values, ints.capacity());
    for (auto v : ints) values.push_back(double(v));
    std::vector<std::int64_t>().swap(ints);
}

void CsvColumnBuilder::Numbers::push(const ParsedNumber& p) {
    if (whole && p.whole) { ints.push_back(p.integer); return; }
    to_floating();
    values.push_back(p.value);
}

void CsvColumnBuilder::Numbers::push_missing() {
    to_floating();
    values.push_back(std::nan(""));
}

void CsvColumnBuilder::Numbers::append(Numbers& later) {
    if (whole && later.whole) {
        ints.insert(ints.end(), later.ints.begin(), later.ints.end());
    } else {
        // A whole number read as floating-point is double(integer) either way.
        to_floating();
        later.to_floating();
        values.insert(values.end(), later.values.begin(), later.values.end());
    }
    later.clear();
}

void CsvColumnBuilder::Numbers::clear() {
    ints.clear();
    values.clear();
    whole = true;
}

Column CsvColumnBuilder::Numbers::column(std::string name) {
    return whole ? Column::integers(std::move(name), std::move(ints)) : Column::floats(std::move(name), std::move(values));
}

CsvColumnBuilder::CsvColumnBuilder(Role role, std::size_t leading_missing, std::size_t expected_rows)
    : role_(role), leading_missing_(leading_missing), expected_rows_(expected_rows) {
    take_role(role);
}

void CsvColumnBuilder::take_role(Role role) {
    role_ = role;
    mode_ = decided_ = Mode::Undecided;
    if (role == Role::Skip) mode_ = decided_ = Mode::Skip;
    if (role == Role::TextOnly) enter(Mode::Text);
}

void CsvColumnBuilder::decide(std::string_view field) {
    if (parse_number(field)) {
        enter(Mode::Direct);
    } else if (bool_word(field)) {
        // A true/false column has no missing value; with one it is text.
        enter(leading_missing_ == 0 ? Mode::Bool : Mode::Text);
    } else if (comma_reading(trim(field), scratch_)) {
        enter(Mode::Comma);
    } else {
        enter(Mode::Text);
    }
}

void CsvColumnBuilder::enter(Mode mode) {
    mode_ = decided_ = mode;
    switch (mode_) {
    case Mode::Direct:
    case Mode::Comma:
        if (leading_missing_) numbers_.to_floating();
        numbers_.reserve(expected_rows_);
        for (std::size_t i = 0; i < leading_missing_; ++i) numbers_.push_missing();
        break;
    case Mode::Bool: reserve_huge_paged(bools_, expected_rows_); break;
    case Mode::Text:
        text_.reserve(expected_rows_);
        for (std::size_t i = 0; i < leading_missing_; ++i) text_.add_missing();
        break;
    case Mode::Undecided:
    case Mode::Skip: break;
    }
}

void CsvColumnBuilder::give_up() {
    mode_ = Mode::Skip;
    numbers_ = Numbers();
    std::vector<std::uint8_t>().swap(bools_);
    text_ = TextColumnBuilder();
}

void CsvColumnBuilder::add_missing_run(std::size_t count) {
    if (mode_ == Mode::Undecided) { leading_missing_ += count; return; }
    for (std::size_t i = 0; i < count && mode_ != Mode::Skip; ++i) add_missing();
}

void CsvColumnBuilder::restart_after(const CsvColumnBuilder& before, std::size_t expected_rows) {
    leading_missing_ = 0;
    expected_rows_ = expected_rows;
    valid_direct_ = valid_comma_ = not_numbers_ = 0;
    numbers_.clear();
    bools_.clear();
    text_.clear();
    text_bytes_reserved_ = false;
    take_role(before.role_);
    if (role_ == Role::Typed && before.mode_ != Mode::Undecided) enter(before.mode_);
}

void CsvColumnBuilder::absorb(CsvColumnBuilder& later, std::size_t rows) {
    if (mode_ == Mode::Skip) return;
    if (later.decided_ == Mode::Undecided) {  // every field of those records was empty
        add_missing_run(rows);
        return;
    }
    if (mode_ == Mode::Undecided) {
        // The column's first value lies in the later records and decided their
        // kind there, with only that piece's missing values before it. Those
        // before count too: a true/false column has none.
        const bool decided_alike = !(later.decided_ == Mode::Bool && leading_missing_ > 0);
        if (!decided_alike) { give_up(); return; }
        enter(later.decided_);
    }
    if (later.mode_ != mode_) { give_up(); return; }
    valid_direct_ += later.valid_direct_;
    valid_comma_ += later.valid_comma_;
    not_numbers_ += later.not_numbers_;
    switch (mode_) {
    case Mode::Direct:
    case Mode::Comma: numbers_.append(later.numbers_); break;
    case Mode::Bool:
        bools_.insert(bools_.end(), later.bools_.begin(), later.bools_.end());
        later.bools_.clear();
        break;
    case Mode::Text:
        if (!text_bytes_reserved_) reserve_text_bytes(later.text_);
        text_.append(later.text_);
        break;
    case Mode::Undecided:
    case Mode::Skip: break;
    }
}

void CsvColumnBuilder::reserve_text_bytes(const TextColumnBuilder& later) {
    // The texts so far tell the bytes a cell takes; room for all expected rows
    // spares the joined texts their regrowth copies (and the copy that would
    // give back the slack of the last one).
    const std::size_t cells = text_.size() + later.size();
    const std::size_t bytes = text_.text_bytes() + later.text_bytes();
    if (cells == 0) return;
    const double per_cell = double(bytes) / double(cells);
    text_.reserve(expected_rows_, std::size_t(per_cell * double(expected_rows_) * 1.02) + 64);
    text_bytes_reserved_ = true;
}

void CsvColumnBuilder::add_missing() {
    switch (mode_) {
    case Mode::Undecided: ++leading_missing_; break;
    case Mode::Direct:
    case Mode::Comma: numbers_.push_missing(); break;
    case Mode::Bool: give_up(); break;  // guessed wrong: read again as text
    case Mode::Text: text_.add_missing(); break;
    case Mode::Skip: break;
    }
}

void CsvColumnBuilder::add_other_value(std::string_view field) {
    if (mode_ == Mode::Undecided) decide(field);
    switch (mode_) {
    case Mode::Direct:
    case Mode::Comma: {
        FieldNumbers n = field_numbers(field, scratch_);
        const auto& kept = mode_ == Mode::Direct ? n.direct : n.comma;
        if (kept) numbers_.push(*kept); else numbers_.push_missing();
        valid_direct_ += is_number(n.direct);
        valid_comma_ += is_number(n.comma);
        not_numbers_ += !n.direct;
        break;
    }
    case Mode::Bool: {
        auto b = bool_word(field);
        if (b) bools_.push_back(*b ? 1 : 0);
        else give_up();  // guessed wrong: read again as text
        break;
    }
    case Mode::Text: text_.add_text(field); break;
    case Mode::Undecided:
    case Mode::Skip: break;
    }
}

std::optional<Column> CsvColumnBuilder::finish(std::string name, std::size_t rows) {
    switch (mode_) {
    case Mode::Undecided:
        // Every field was empty: as numbers, all missing (no rows: text).
        if (role_ == Role::TextOnly || rows == 0) {
            TextColumnBuilder empty;
            for (std::size_t i = 0; i < rows; ++i) empty.add_missing();
            return empty.finish(std::move(name));
        }
        return Column::floats(std::move(name), std::vector<double>(rows, std::nan("")));
    case Mode::Direct:
        // Every value a number as written: a numeric column, never normalized.
        if (not_numbers_ == 0) return numbers_.column(std::move(name));
        if (normalized_reading(valid_direct_, valid_comma_, rows) == NormalizedReading::Direct)
            return numbers_.column(std::move(name));
        return std::nullopt;
    case Mode::Comma:
        // The first value was no number as written, so the column is text before
        // the normalization; only the comma reading's result was built.
        if (normalized_reading(valid_direct_, valid_comma_, rows) == NormalizedReading::Comma)
            return numbers_.column(std::move(name));
        return std::nullopt;
    case Mode::Bool: return Column::bools(std::move(name), std::move(bools_));
    case Mode::Text: {
        Column text = text_.finish(std::move(name));
        if (role_ == Role::TextOnly || !may_become_numeric(text)) return text;
        // The first value was neither a number nor (without missing values before
        // it) true/false, so the column is text before the normalization.
        auto numeric = normalized_column(text);
        if (numeric) return numeric;
        return text;
    }
    case Mode::Skip: break;
    }
    return std::nullopt;
}

} // namespace veltaro
