#include "core/timeline/TimelineCandidates.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <numeric>
#include <optional>

#include "core/HugePages.h"
#include "core/WorkerPool.h"
#include "core/data/FastDateTime.h"
#include "core/data/TextCase.h"

namespace veltaro {

const TimelineCandidate* TimelineCandidates::find(std::string_view label) const {
    for (auto& c : items_)
        if (c.label == label) return &c;
    return nullptr;
}

std::vector<std::string> TimelineCandidates::labels() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (auto& c : items_) out.push_back(c.label);
    return out;
}

void TimelineCandidates::set(std::string label, std::shared_ptr<const Column> values, std::string source) {
    for (auto& c : items_)
        if (c.label == label) {
            c.values = std::move(values);
            c.source = std::move(source);
            return;
        }
    items_.push_back({std::move(label), std::move(values), std::move(source)});
}

void TimelineCandidates::set_last(std::string label, std::shared_ptr<const Column> values, std::string source) {
    std::erase_if(items_, [&](const TimelineCandidate& c) { return c.label == label; });
    items_.push_back({std::move(label), std::move(values), std::move(source)});
}

bool is_numeric_time_column_name(std::string_view name) {
    static constexpr std::array<std::string_view, 10> known = {
        "time_s", "zeit_s", "time_ms", "zeit_ms", "elapsed_s", "timestamp",
        "elapsed_ms", "sampleindex", "time_from_start_s", "time_from_start_ms"};
    std::string n = folded_name(name);
    return std::find(known.begin(), known.end(), n) != known.end() || n.starts_with("time_") ||
           n.find("zeit") != std::string::npos;
}

bool is_date_part_name(std::string_view name) {
    const std::string n = folded_name(name);
    return n == "date" || n == "datum";
}

bool is_time_part_name(std::string_view name) {
    const std::string n = folded_name(name);
    return n == "time" || n == "zeit" || n == "uhrzeit";
}

namespace {

// Whether a cell goes into the joined date + time text as its own text.
bool joins_as_its_text(const Column& c, std::size_t row) {
    return c.is_text() && c.cell_kind(row) != CellKind::DateTime && c.cell_kind(row) != CellKind::Missing;
}

// Appends the text of one cell that goes into the joined date + time text;
// false for a missing value, which has no text. A date-time at midnight is
// written as its date alone, so that "<date> <time of day>" reads as that date
// at that time; everything else in its text form.
bool append_joined_part(const Column& c, std::size_t row, std::string& out) {
    if (c.is_missing(row)) return false;
    if (c.is_text() && c.cell_kind(row) != CellKind::DateTime) {
        out.append(c.text_at(row));
        return true;
    }
    Cell cell = c.cell(row);
    if (cell.kind == CellKind::DateTime && cell.integer % US_PER_DAY == 0)
        out.append(format_datetime(cell.integer, "%Y-%m-%d"));
    else
        out.append(*text_form(c, row));
    return true;
}

// Last matching column of each name set wins.
struct DateTimePair {
    const Column* date = nullptr;
    const Column* time = nullptr;
};

DateTimePair find_date_time_pair(const Dataset& data) {
    DateTimePair pair;
    for (std::size_t i = 0; i < data.column_count(); ++i) {
        if (is_date_part_name(data.column(i).name())) pair.date = &data.column(i);
        if (is_time_part_name(data.column(i).name())) pair.time = &data.column(i);
    }
    return pair;
}

// The joined date + time of each row, MISSING_DATETIME where it does not
// read as a date-time; `any`: whether one does.
std::vector<DateTimeUs> joined_date_times(const Column& date, const Column& time, bool& any) {
    std::size_t n = date.size();
    std::vector<DateTimeUs> values;
    resize_huge_paged(values, n, MISSING_DATETIME);
    std::atomic<bool> any_row = false;
    WorkerPool pool(usable_threads());
    run_ranges(pool, n, PARALLEL_COERCION_ROWS, [&](std::size_t begin, std::size_t end) {
        bool any_here = false;
        std::string joined;
        DateAndTimeMemo memo;
        for (std::size_t r = begin; r < end; ++r) {
            std::optional<DateTimeUs> v;
            if (joins_as_its_text(date, r) && joins_as_its_text(time, r)) {
                v = fast_parse_date_and_time(date.text_at(r), time.text_at(r), memo, joined);
            } else {
                joined.clear();
                if (!append_joined_part(date, r, joined)) continue;
                joined.push_back(' ');
                if (!append_joined_part(time, r, joined)) continue;
                v = fast_parse_datetime(joined);
            }
            if (v) {
                values[r] = *v;
                any_here = true;
            }
        }
        if (any_here) any_row = true;
    });
    any = any_row;
    return values;
}

std::shared_ptr<const Column> combined_date_time(const Column& date, const Column& time) {
    bool any = false;
    std::vector<DateTimeUs> values = joined_date_times(date, time, any);
    if (!any) return nullptr;
    return std::make_shared<const Column>(Column::datetimes(std::string(COMBINED_X_LABEL), std::move(values)));
}

// The row numbers from `first` up to `rows`.
Column row_numbers(std::size_t first, std::size_t rows) {
    std::vector<std::int64_t> positions;
    resize_huge_paged(positions, rows - first);
    std::iota(positions.begin(), positions.end(), std::int64_t(first));
    return Column::integers(std::string(INDEX_X_LABEL), std::move(positions));
}

std::shared_ptr<const Column> row_numbers(std::size_t rows) {
    return std::make_shared<const Column>(row_numbers(0, rows));
}

} // namespace

TimelineCandidates prepare_timeline_candidates(const Dataset& data) {
    const std::size_t columns = data.column_count();
    const DateTimePair pair = find_date_time_pair(data);
    // The joined date + time, the text columns read as date-times and the row
    // numbers do not depend on one another: a few are worked out at a time,
    // each on threads of its own. A few only, as each holds a column of
    // date-times until it is known to be kept.
    constexpr std::size_t AT_A_TIME = 4;
    const std::size_t combined_task = columns, index_task = columns + 1;
    std::shared_ptr<const Column> combined;
    std::vector<std::shared_ptr<const Column>> coerced(columns);
    std::shared_ptr<const Column> positions;
    WorkerPool pool(AT_A_TIME);
    pool.run(columns + 2, [&](std::size_t task) {
        // The two whole-length tasks first, the columns after them.
        const std::size_t t = task < 2 ? columns + task : task - 2;
        if (t == combined_task) {
            if (pair.date && pair.time) combined = combined_date_time(*pair.date, *pair.time);
        } else if (t == index_task) {
            positions = row_numbers(data.row_count());
        } else if (data.column(t).is_text()) {
            if (std::optional<Column> c = datetime_coercion_reaching(data.column(t), 0.8))
                coerced[t] = std::make_shared<const Column>(std::move(*c));
        }
    }, data.row_count() >= PARALLEL_COERCION_ROWS);

    TimelineCandidates out;
    if (combined) out.set(std::string(COMBINED_X_LABEL), std::move(combined), pair.date->name() + " + " + pair.time->name());
    for (std::size_t i = 0; i < columns; ++i) {
        const Column& c = data.column(i);
        if (c.is_datetime()) out.set(c.name(), data.column_ptr(i), c.name());
        else if (coerced[i]) out.set(c.name(), std::move(coerced[i]), c.name());
    }
    for (std::size_t i = 0; i < columns; ++i) {
        const Column& c = data.column(i);
        if (!c.is_numeric() || !is_numeric_time_column_name(c.name()) || out.find(c.name())) continue;
        // A numeric column reads as numbers as it is.
        out.set(c.name(), data.column_ptr(i), c.name());
    }
    out.set_last(std::string(INDEX_X_LABEL), std::move(positions), std::string(INDEX_X_SOURCE));
    return out;
}

std::optional<TimelineCandidates> grown_timeline_candidates(const TimelineCandidates& before, const Dataset& grown,
                                                            const Dataset& later) {
    assert(grown.column_count() == later.column_count() && grown.row_count() >= later.row_count());
    const std::size_t columns = grown.column_count();
    const DateTimePair pair = find_date_time_pair(grown);
    TimelineCandidates out;
    if (pair.date && pair.time) {
        const DateTimePair part = find_date_time_pair(later);
        bool any = false;
        Column added = Column::datetimes(std::string(COMBINED_X_LABEL), joined_date_times(*part.date, *part.time, any));
        const TimelineCandidate* earlier = before.find(COMBINED_X_LABEL);
        // The earlier rows gave none: they stay missing before the later ones.
        const Column none = Column::datetimes(std::string(COMBINED_X_LABEL),
                                              std::vector<DateTimeUs>(earlier ? 0 : grown.row_count() - later.row_count(),
                                                                      MISSING_DATETIME));
        if (earlier || any)
            out.set(std::string(COMBINED_X_LABEL),
                    std::make_shared<const Column>((earlier ? *earlier->values : none).with_rows_of(added)),
                    pair.date->name() + " + " + pair.time->name());
    }
    for (std::size_t i = 0; i < columns; ++i) {
        const Column& c = grown.column(i);
        if (c.is_datetime()) {
            out.set(c.name(), grown.column_ptr(i), c.name());
            continue;
        }
        if (!c.is_text()) continue;
        const TimelineCandidate* earlier = before.find(c.name());
        const Column added = datetime_coercion(later.column(i));
        if (!earlier) {
            // Below the share before: later date-times might lift it, which only the whole tells.
            if (any_valid(added)) return std::nullopt;
            continue;
        }
        auto joined = std::make_shared<const Column>(earlier->values->with_rows_of(added));
        if (share_reaches(*joined, 0.8)) out.set(c.name(), std::move(joined), c.name());
    }
    for (std::size_t i = 0; i < columns; ++i) {
        const Column& c = grown.column(i);
        if (!c.is_numeric() || !is_numeric_time_column_name(c.name()) || out.find(c.name())) continue;
        out.set(c.name(), grown.column_ptr(i), c.name());
    }
    // The row numbers before go on: only the new rows' are written.
    const TimelineCandidate* numbers = before.find(INDEX_X_LABEL);
    const std::size_t earlier_rows = grown.row_count() - later.row_count();
    const bool numbers_go_on = numbers && numbers->values && numbers->values->size() == earlier_rows;
    out.set_last(std::string(INDEX_X_LABEL),
                 numbers_go_on ? std::make_shared<const Column>(
                                     numbers->values->with_rows_of(row_numbers(earlier_rows, grown.row_count())))
                               : row_numbers(grown.row_count()),
                 std::string(INDEX_X_SOURCE));
    return out;
}

namespace {

constexpr std::array<std::string_view, 8> TIMELINE_PREFERENCE = {
    COMBINED_X_LABEL, "Time_from_start_s", "Time_s", "Time_from_start_ms", "Time_ms", "Time_rel", "SampleIndex",
    INDEX_X_LABEL};

} // namespace

std::string preselected_timeline(const TimelineCandidates& candidates) {
    for (auto label : TIMELINE_PREFERENCE)
        if (candidates.find(label)) return std::string(label);
    return {};
}

bool is_preselectable_timeline(std::string_view label) {
    return std::find(TIMELINE_PREFERENCE.begin(), TIMELINE_PREFERENCE.end(), label) != TIMELINE_PREFERENCE.end();
}

} // namespace veltaro
