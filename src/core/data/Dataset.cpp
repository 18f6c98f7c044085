/*
 * Builds tables from shared, constant columns plus one label per row, and derives new tables from
 * them without altering the source. Operations that leave a column's values alone copy its
 * pointer; those that pick or add rows build new Column objects and bring the labels along. The
 * free functions work on single columns: they turn text into numbers or date-times, measure how
 * much of a column is present, and render values as text. Failed conversions become missing values
 * rather than errors, which is why the share functions can judge a conversion by its result.
 */
#include "core/data/Dataset.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>

#include "core/HugePages.h"
#include "core/WorkerPool.h"
#include "core/data/FastDateTime.h"

namespace veltaro {

// With no labels given, the first column's length sets the row count, so three rows get labels 0,
// 1, 2. Labels without columns are kept and make a table of rows only. A column of another length
// throws here, in release builds too, because row access elsewhere indexes columns and labels by
// the same position.
Dataset::Dataset(std::vector<Column> columns, std::vector<std::int64_t> labels) {
    std::size_t n = columns.empty() ? labels.size() : columns.front().size();
    if (labels.empty() && n) {
        resize_huge_paged(labels, n);
        std::iota(labels.begin(), labels.end(), 0);
    }
    for (auto& c : columns) {
        if (c.size() != labels.size()) throw std::logic_error("Dataset: column length differs from the row count");
        columns_.push_back(std::make_shared<const Column>(std::move(c)));
    }
    // Moved last, since the loop above still compares each column with labels.size().
    labels_ = GrowingVector<std::int64_t>(std::move(labels));
}

// Takes over columns that are already shared, so nothing is copied per value. Lengths are checked
// by assert alone: callers must pass columns as long as the labels.
Dataset::Dataset(std::vector<std::shared_ptr<const Column>> columns, GrowingVector<std::int64_t> labels)
    : columns_(std::move(columns)), labels_(std::move(labels)) {
    for ([[maybe_unused]] auto& c : columns_) assert(c->size() == labels_.size());
}

std::vector<std::string> Dataset::names() const {
    std::vector<std::string> out;
    out.reserve(columns_.size());
    for (auto& c : columns_) out.push_back(c->name());
    return out;
}

// The pointer is borrowed: it stays valid while some Dataset or other holder still shares that
// column.
const Column* Dataset::find(std::string_view name) const {
    auto i = index_of(name);
    return i ? columns_[*i].get() : nullptr;
}

std::optional<std::size_t> Dataset::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i]->name() == name) return i;
    return std::nullopt;
}

const GrowingVector<std::int64_t>& Dataset::labels() const { return labels_; }

// Copying the table copies pointers, so the other columns stay shared with the source. The caller
// must pass an index below column_count() and a replacement with one value per row; neither is
// checked here.
Dataset Dataset::with_column(std::size_t i, Column replacement) const {
    Dataset d = *this;
    d.columns_[i] = std::make_shared<const Column>(std::move(replacement));
    return d;
}

Dataset Dataset::with_appended(Column added) const {
    return with_appended(std::make_shared<const Column>(std::move(added)));
}

Dataset Dataset::with_appended(std::shared_ptr<const Column> added) const {
    assert(added && added->size() == row_count() && "one value per row");
    assert(!find(added->name()) && "column names are unique");
    Dataset d = *this;
    d.columns_.push_back(std::move(added));
    return d;
}

Dataset Dataset::with_rows_of(const Dataset& later) const {
    assert(later.column_count() == column_count() && "the same columns");
    std::vector<std::shared_ptr<const Column>> cols;
    for (std::size_t i = 0; i < column_count(); ++i)
        cols.push_back(std::make_shared<const Column>(column(i).with_rows_of(later.column(i))));
    // New labels count on from the rows held so far and ignore the labels in `later`: 100 rows
    // grown by 3 get 100, 101 and 102.
    const std::size_t before = row_count();
    GrowingVector<std::int64_t> labels = labels_.appended_with(later.row_count(), [&](std::int64_t* out) {
        for (std::size_t i = 0; i < later.row_count(); ++i) out[i] = std::int64_t(before + i);
    });
    return Dataset(std::move(cols), std::move(labels));
}

// Labels are looked up by position, so a row keeps its origin: with labels 10, 11, 12, the rows
// {2, 0} give labels 12, 10. Positions must be below row_count().
Dataset Dataset::select_rows(const std::vector<std::size_t>& rows) const {
    std::vector<std::shared_ptr<const Column>> cols;
    for (auto& c : columns_) cols.push_back(std::make_shared<const Column>(c->take(rows)));
    std::vector<std::int64_t> labels;
    labels.reserve(rows.size());
    for (auto r : rows) labels.push_back(labels_[r]);
    return Dataset(std::move(cols), GrowingVector<std::int64_t>(std::move(labels)));
}

// An unknown name throws, unlike in only_columns, which passes over it.
Dataset Dataset::select(const std::vector<std::size_t>& rows, const std::vector<std::string>& names) const {
    std::vector<std::shared_ptr<const Column>> cols;
    for (auto& n : names) {
        const Column* c = find(n);
        if (!c) throw std::out_of_range("Dataset: no column " + n);
        cols.push_back(std::make_shared<const Column>(c->take(rows)));
    }
    std::vector<std::int64_t> labels;
    labels.reserve(rows.size());
    for (auto r : rows) labels.push_back(labels_[r]);
    return Dataset(std::move(cols), GrowingVector<std::int64_t>(std::move(labels)));
}

// Any nonzero byte selects its row. A mask shorter than the table leaves out the rows past its
// end, and surplus entries are ignored.
Dataset Dataset::select_mask(const std::vector<std::uint8_t>& mask) const {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < mask.size() && i < row_count(); ++i)
        if (mask[i]) rows.push_back(i);
    return select_rows(rows);
}

// When no name matches, the result has no columns but still its labels, so row_count() is
// unchanged while empty() is true.
Dataset Dataset::only_columns(const std::vector<std::string>& names) const {
    std::vector<std::shared_ptr<const Column>> cols;
    for (auto& c : columns_)
        if (std::find(names.begin(), names.end(), c->name()) != names.end()) cols.push_back(c);
    return Dataset(std::move(cols), labels_);
}

// A column without rows has no valid value either, so a table without rows loses all its columns.
// ExcelLoader takes a column count of 0 after this call to mean that nothing is left of a sheet.
Dataset Dataset::drop_empty_columns() const {
    std::vector<std::shared_ptr<const Column>> cols;
    for (auto& c : columns_)
        if (any_valid(*c)) cols.push_back(c);
    return Dataset(std::move(cols), labels_);
}

// Each filled value feeds the next step, so a whole run of gaps is closed: {NaN, 2, NaN, NaN, 5}
// becomes {NaN, 2, 2, 2, 5}. Leading NaNs stay, having no earlier value.
void forward_fill(std::vector<double>& v) {
    for (std::size_t i = 1; i < v.size(); ++i)
        if (std::isnan(v[i])) v[i] = v[i - 1];
}

// ---- conversions ----

Column numeric_coercion(const Column& c) {
    // Fills a float and an integer version side by side and picks one at the end. "1", "2" gives
    // integers; "1", "2.5" gives floats; "1", "x" gives floats 1 and NaN.
    if (c.is_numeric()) return c;
    std::size_t n = c.size();
    std::vector<double> values(n, std::nan(""));
    std::vector<std::int64_t> ints;
    bool all_whole = true;
    if (c.is_text()) {
        ints.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            CellKind k = c.cell_kind(i);
            // A gap rules out the integer result: ints[i] stays 0 there and would pass for a real
            // zero, whereas values[i] is already NaN.
            if (k == CellKind::Missing || k == CellKind::DateTime || k == CellKind::TimeOfDay) { all_whole = false; continue; }
            if (k == CellKind::Bool) { values[i] = c.text_at(i) == "True"; ints[i] = c.text_at(i) == "True"; continue; }
            auto p = parse_number(c.text_at(i));
            if (!p) { all_whole = false; continue; }
            values[i] = p->value;
            // The integer is kept apart from the double because a double cannot hold every whole
            // number beyond 2^53.
            if (p->whole) ints[i] = p->integer; else all_whole = false;
        }
    } else {
        all_whole = false; // date-times are not numbers
    }
    // Without rows all_whole is still true for a text column, so the n > 0 test makes an empty one
    // a float column.
    if (all_whole && n > 0) return Column::integers(c.name(), std::move(ints));
    return Column::floats(c.name(), std::move(values));
}

Column datetime_coercion(const Column& c) {
    if (c.is_datetime()) return c;
    std::size_t n = c.size();
    std::vector<DateTimeUs> values;
    // Every row starts out missing, so cells that are skipped or fail to parse need no further
    // handling.
    resize_huge_paged(values, n, MISSING_DATETIME);
    if (c.is_text()) {
        // A million date texts keep one thread busy for a good while.
        WorkerPool pool(usable_threads());
        // Each range writes its own rows of `values`, so the threads need no lock.
        run_ranges(pool, n, PARALLEL_COERCION_ROWS, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                CellKind k = c.cell_kind(i);
                if (k == CellKind::Text || k == CellKind::DateTime) {
                    if (auto v = fast_parse_datetime(c.text_at(i))) values[i] = *v;
                }
            }
        });
    }
    // Numbers are not read as date-times: a plain count would silently become 1970.
    return Column::datetimes(c.name(), std::move(values));
}

std::optional<Column> datetime_coercion_reaching(const Column& c, double threshold) {
    if (!c.is_text()) {
        if (!c.is_datetime()) return std::nullopt;  // no rows, or numbers: none read as date-times
        return share_reaches(c, threshold) ? std::optional<Column>(c) : std::nullopt;
    }
    const std::size_t n = c.size();
    // Shared by all ranges, so failures found by one thread can stop the others. With 1000 rows
    // and a threshold of 0.8, 200 failures still leave exactly 0.8 and reading goes on; the 201st
    // puts the share out of reach.
    std::atomic<std::size_t> failed = 0;
    // Failures only add up: once they leave too few rows to reach the share,
    // no row still unread can bring it back.
    auto out_of_reach = [&] { return double(n - failed.load()) / double(n) < threshold; };
    // Rows read between two looks at the sum.
    constexpr std::size_t STRIDE = 4096;
    std::vector<DateTimeUs> values;
    resize_huge_paged(values, n, MISSING_DATETIME);
    WorkerPool pool(usable_threads());
    run_ranges(pool, n, PARALLEL_COERCION_ROWS, [&](std::size_t begin, std::size_t end) {
        // A date repeats from row to row in a file of one row per second: the
        // text read last is read once.
        std::string_view last_text;
        std::optional<DateTimeUs> last;
        for (std::size_t first = begin; first < end && !out_of_reach(); first += STRIDE) {
            std::size_t failed_here = 0;
            for (std::size_t i = first; i < std::min(end, first + STRIDE); ++i) {
                const CellKind k = c.cell_kind(i);
                std::optional<DateTimeUs> v;
                if (k == CellKind::Text || k == CellKind::DateTime) {
                    const std::string_view text = c.text_at(i);
                    // The empty() test keeps an empty text from matching the initial last_text,
                    // which was never parsed.
                    if (text.empty() || text != last_text) {
                        last = fast_parse_datetime(text);
                        last_text = text;
                    }
                    v = last;
                }
                if (v) values[i] = *v;
                else ++failed_here;
            }
            // Added once per stride rather than per row, which keeps threads from contending for
            // the counter.
            failed += failed_here;
        }
    });
    // A range that stopped early left rows unread, but `failed` never falls, so this test holds as
    // well and the half-filled values are dropped. n == 0 is tested first because the share would
    // be 0/0, a NaN that compares as not below the threshold.
    if (n == 0 || out_of_reach()) return std::nullopt;
    Column coerced = Column::datetimes(c.name(), std::move(values));
    assert(share_reaches(coerced, threshold));
    return coerced;
}

// No rows gives nullopt rather than 0, so callers can tell "nothing to judge" from "all missing".
std::optional<double> valid_share(const Column& c) {
    std::size_t n = c.size();
    if (n == 0) return std::nullopt;
    std::size_t valid = 0;
    for (std::size_t i = 0; i < n; ++i) valid += !c.is_missing(i);
    return double(valid) / double(n);
}

// The bound is inclusive: 3 valid values of 4 reach 0.75.
bool share_reaches(const Column& c, double threshold) {
    auto s = valid_share(c);
    return s && *s >= threshold;
}

bool any_valid(const Column& c) {
    for (std::size_t i = 0; i < c.size(); ++i)
        if (!c.is_missing(i)) return true;
    return false;
}

std::optional<std::string> text_form(const Column& c, std::size_t row) {
    // Must come before the switch, whose branches read the stored value without asking whether the
    // row holds one.
    if (c.is_missing(row)) return std::nullopt;
    switch (c.kind()) {
    case Kind::Integer: return std::to_string(c.int_values()[row]);
    case Kind::Float: return float_text(c.float_values()[row]);
    case Kind::Bool: return std::string(c.bool_values()[row] ? "True" : "False");
    case Kind::DateTime: return datetime_text(c.int_values()[row]);
    case Kind::Text: return std::string(c.text_at(row));
    }
    return std::nullopt;
}

// Integers and times of day show their own text when the cell has one and are otherwise rendered
// from the stored number. Floats and date-times are rendered from the value whatever text the cell
// carries.
std::string format_cell(const Cell& cell) {
    switch (cell.kind) {
    case CellKind::Missing: return {};
    case CellKind::Float: return format_g6(cell.number);
    case CellKind::Integer: return cell.text.empty() ? std::to_string(cell.integer) : std::string(cell.text);
    case CellKind::Bool: return cell.integer ? "True" : "False";
    case CellKind::DateTime: return datetime_text(cell.integer);
    case CellKind::TimeOfDay: return cell.text.empty() ? time_of_day_text(cell.integer) : std::string(cell.text);
    case CellKind::Text: return std::string(cell.text);
    }
    return {};
}

std::string format_cell(const Column& c, std::size_t row) {
    switch (c.kind()) {
    case Kind::Float: {
        double v = c.float_values()[row];
        // NaN is the missing value here and shows as an empty cell, not as "nan".
        return std::isnan(v) ? std::string() : format_g6(v);
    }
    case Kind::Text:
        // Plain text is returned directly; other kinds of cell in a text column go through the
        // Cell overload, so a float among texts is shortened like one in a float column.
        if (c.cell_kind(row) == CellKind::Text) return std::string(c.text_at(row));
        return format_cell(c.cell(row));
    default: return text_form(c, row).value_or(std::string());
    }
}

// Works from left to right, so a made-up name counts as taken for later ones: "a", "a", "", "a.1",
// "a" becomes "a", "a.1", "Unnamed: 2", "a.1.1", "a.2".
std::vector<std::string> make_unique_names(const std::vector<std::string>& raw) {
    std::vector<std::string> out;
    std::set<std::string> used;
    // The suffix to try next per repeated name: every smaller one is taken
    // already, so a header of many equal names is not searched from ".1" each time.
    std::map<std::string, int> next_suffix;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string name = raw[i].empty() ? "Unnamed: " + std::to_string(i) : raw[i];
        if (used.count(name)) {
            // Keyed by the name before any suffix is added. `k` refers into the map, so the suffix
            // reached is remembered for the next repeat, which finds it taken and moves on by one.
            int& k = next_suffix.try_emplace(name, 1).first->second;
            for (;; ++k) {
                std::string candidate = name + "." + std::to_string(k);
                if (!used.count(candidate)) { name = candidate; break; }
            }
        }
        used.insert(name);
        out.push_back(std::move(name));
    }
    return out;
}

} // namespace veltaro
