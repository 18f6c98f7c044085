#include <gtest/gtest.h>

#include <cmath>

#include "core/table/RowSampling.h"
#include "support/ViewFixture.h"

using namespace veltaro;
using veltaro::test::ramp;
using Positions = std::vector<std::size_t>;

namespace {

const double NaN = std::nan("");

Positions every(std::size_t step, std::size_t count) {
    Positions out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(i * step);
    return out;
}

Column seconds_since(DateTimeUs start, const std::vector<double>& offsets) {
    std::vector<DateTimeUs> us;
    for (double s : offsets) us.push_back(std::isnan(s) ? MISSING_DATETIME : start + DateTimeUs(s * 1e6));
    return Column::datetimes("t", us);
}

RowSample sample(const Column& timeline, int points, int step, const char* mode, const char* label) {
    return build_sample_indices(timeline, timeline.size(), points, step, mode, label);
}

} // namespace

TEST(RowSampling, EmptyViewGivesNothing) {
    RowSample s = build_sample_indices(Column::floats("x", {}), 0, 200, 10, "numeric", "Time_s");
    EXPECT_TRUE(s.positions.empty());
    EXPECT_EQ(s.mode, "leer");
}

TEST(RowSampling, TimeLineWithoutValuesTakesFirstRows) {
    RowSample dt = sample(Column::datetimes("t", std::vector<DateTimeUs>(500, MISSING_DATETIME)), 200, 10,
                          "datetime", "Zeit");
    EXPECT_EQ(dt.positions, every(1, 200));
    EXPECT_EQ(dt.mode, "index");
    RowSample num = sample(Column::floats("Time_s", std::vector<double>(3, NaN)), 200, 10, "numeric", "Time_s");
    EXPECT_EQ(num.positions, every(1, 3));
    EXPECT_EQ(num.mode, "index");
}

TEST(RowSampling, DateTimeStepsInSeconds) {
    const DateTimeUs start = *make_datetime(2024, 3, 7, 14, 5, 0);
    RowSample s = sample(seconds_since(start, ramp(5000)), 200, 10, "datetime", "[Automatisch] Datum + Zeit");
    EXPECT_EQ(s.positions, every(10, 200));
    EXPECT_EQ(s.mode, "datetime");
    // The start is the first present value in row order, not the earliest one;
    // a row before the start is never taken, and fractions of a second count.
    RowSample first = sample(seconds_since(start, {NaN, 10, 0, 19.5, 20, 30.25}), 200, 10, "datetime", "x");
    EXPECT_EQ(first.positions, (Positions{1, 4, 5}));
}

TEST(RowSampling, NumericTimeLines) {
    struct Case { const char* label; std::vector<double> values; int step; int points; Positions expected; };
    const Case cases[] = {
        // Milliseconds become seconds; the same values read as seconds lie 500 s
        // apart, so every row is taken up to the point count.
        {"elapsed_ms", ramp(20, 500), 1, 200, every(2, 10)},
        {"elapsed_s", ramp(20, 500), 1, 5, every(1, 5)},
        {"Time_from_start_MS", ramp(6, 5000), 10, 200, every(2, 3)},
        // The threshold grows by one step per taken row, so the rows after a gap
        // are taken one by one until it catches up.
        {"Time_s", {0, 5, 60, 61, 62, 63, 64, 65, 66, 70}, 10, 200, {0, 2, 3, 4, 5, 6, 7, 9}},
        // 1e-09 seconds of tolerance, but no more.
        {"Time_s", {0, 9.9999999995, 19.9999999, 20}, 10, 200, {0, 1, 3}},
        // A falling time line never reaches a threshold above 0.
        {"Time_s", {0, -1, -2, -3}, 1, 200, {0}},
        // Missing values are skipped; a missing first value moves the start.
        {"Time_s", {NaN, 100, 105, NaN, 110, 120}, 10, 200, {1, 4, 5}},
        // An infinite start leaves no row with an elapsed time: the first row stands in.
        {"Time_s", {INFINITY, 1, 2}, 1, 200, {0}},
        // Point count and step below 1 count as 1.
        {"Time_s", ramp(5), 0, 0, {0}},
        {"Time_s", ramp(3), -4, 200, every(1, 3)},
    };
    for (auto& c : cases) {
        RowSample s = sample(Column::floats(c.label, c.values), c.points, c.step, "numeric", c.label);
        EXPECT_EQ(s.positions, c.expected) << c.label << " step " << c.step;
        EXPECT_EQ(s.mode, "datetime") << c.label;
    }
}

TEST(RowSampling, StepCountsRowsOnOtherTimeLines) {
    struct Case { const char* label; const char* mode; std::size_t rows; int step; int points; Positions expected; };
    const Case cases[] = {
        {"SampleIndex", "numeric", 95, 10, 200, every(10, 10)},
        {"[Index] Zeilennummer", "numeric", 95, 10, 200, every(10, 10)},
        {"timestamp", "numeric", 1000, 10, 25, every(10, 25)},
        {"Time_s", "index", 21, 10, 200, every(10, 3)},
        {"SampleIndex", "numeric", 1, 10, 200, {0}},
    };
    for (auto& c : cases) {
        Column timeline = Column::integers(c.label, std::vector<std::int64_t>(c.rows, 7));
        RowSample s = sample(timeline, c.points, c.step, c.mode, c.label);
        EXPECT_EQ(s.positions, c.expected) << c.label;
        EXPECT_EQ(s.mode, c.mode) << c.label;
    }
}
