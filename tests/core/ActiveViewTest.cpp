/*
 * Checks how a dataset, its timeline candidates, the X choice and an optional zoom become an
 * active view, and how X values become plot numbers. A view takes its timeline from the chosen
 * candidate or falls back to row positions, then keeps the rows inside the zoom. Row numbers go on
 * pointing at the source rows, while a materialized view is labelled from 0 again. The last tests
 * cover the day numbers that put date-times on a numeric axis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/PlotNumbers.h"
#include "support/ColumnMaker.h"

using namespace veltaro;
using veltaro::test::shared;
using veltaro::test::text_column;

namespace {

// The result is dereferenced unchecked, so callers may pass real calendar dates only.
DateTimeUs at(int y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0) {
    return *make_datetime(y, mo, d, h, mi, s);
}

std::vector<double> numbers_of(const Column& c) {
    std::vector<double> out;
    for (std::size_t i = 0; i < c.size(); ++i) out.push_back(c.number_at(i));
    return out;
}

} // namespace

// With no dataset the view is still complete: it has a mode, a label, a range text and a Float
// timeline of size 0, so a caller can read its fields without a special case.
TEST(ActiveView, NoDatasetGivesTheEmptyView) {
    ActiveView v = get_active_view(nullptr, TimelineCandidates(), "Time_s");
    EXPECT_EQ(v.mode, "leer");
    EXPECT_EQ(v.x_label, INDEX_X_LABEL);
    EXPECT_EQ(v.range_text, FULL_RANGE_TOKEN);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.timeline.kind(), Kind::Float);
    EXPECT_EQ(v.timeline.size(), 0u);
}

TEST(ActiveView, ModeAndLabelPerCandidate) {
    // The labels 0, 2, 5 have gaps on purpose. Row numbers are label + 1, hence 1, 3, 6 below,
    // whereas positions would give 1, 2, 3.
    auto data = shared({Column::floats("Time_s", {0.5, 1.5, 2.5}), Column::datetimes("Stamp", {at(2024, 1, 1), at(2024, 1, 2), MISSING_DATETIME}),
                        Column::integers("SampleIndex", {7, 8, 9}), Column::floats("Speed", {1, 2, 3})},
                       {0, 2, 5});
    TimelineCandidates tc = prepare_timeline_candidates(*data);
    struct Case {
        const char* combo;
        const char* mode;
        std::string_view label;
    };
    Case cases[] = {
        {"Time_s", "numeric", "Time_s"},
        {"Stamp", "datetime", "Stamp"},
        {"SampleIndex", "numeric", "SampleIndex"},
        {"", "numeric", INDEX_X_LABEL},         // empty combo text: the row number
        {"Speed", "numeric", INDEX_X_LABEL},    // not a candidate: the row number
        {"[Index] Zeilennummer", "numeric", INDEX_X_LABEL},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.combo);
        ActiveView v = get_active_view(data, tc, c.combo);
        EXPECT_EQ(v.mode, c.mode);
        EXPECT_EQ(v.x_label, c.label);
        EXPECT_EQ(v.range_text, FULL_RANGE_TOKEN);
        EXPECT_EQ(v.row_numbers, (std::vector<std::int64_t>{1, 3, 6}));
        EXPECT_EQ(v.source.get(), data.get()); // shared, not copied
    }
    // The row-number axis counts positions, 0, 1, 2, and not the labels 0, 2, 5. Materializing
    // labels the rows from 0 in the same way.
    ActiveView index = get_active_view(data, tc, "");
    EXPECT_EQ(numbers_of(index.timeline), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(index.materialize().labels(), (std::vector<std::int64_t>{0, 1, 2}));
}

TEST(ActiveView, CandidateOfAnotherLengthFallsBackToRowPositions) {
    auto data = shared({Column::floats("Time_s", {0.5, 1.5})});
    TimelineCandidates tc;
    // Three values against two rows cannot be paired row by row, so the candidate is dropped
    // although its name matches the choice.
    tc.set("Time_s", std::make_shared<const Column>(Column::floats("Time_s", {1, 2, 3})), "Time_s");
    ActiveView v = get_active_view(data, tc, "Time_s");
    EXPECT_EQ(v.x_label, INDEX_X_LABEL);
    EXPECT_EQ(v.mode, "numeric");
    EXPECT_EQ(numbers_of(v.timeline), (std::vector<double>{0, 1}));
}

TEST(ActiveView, TextValuesReadAsDateTimesOrFallBackToIndex) {
    // Five rows, as many as each candidate has, so the fallback for a wrong length plays no part
    // here.
    auto data = shared({Column::floats("v", {1, 2, 3, 4, 5})});
    TimelineCandidates tc;
    // Four of the five texts are dates: the column reads as date-times and "x" becomes a missing
    // value.
    tc.set("dates", std::make_shared<const Column>(text_column("dates", {"2024-01-01", "2024-01-02", "2024-01-03", "2024-01-04", "x"})), "dates");
    // One date in five is too few. The mode is then "index", not the "numeric" that an empty or
    // unknown choice gives.
    tc.set("words", std::make_shared<const Column>(text_column("words", {"2024-01-01", "a", "b", "c", "d"})), "words");
    ActiveView dates = get_active_view(data, tc, "dates");
    EXPECT_EQ(dates.mode, "datetime");
    EXPECT_TRUE(dates.timeline.is_missing(4));
    ActiveView words = get_active_view(data, tc, "words");
    EXPECT_EQ(words.mode, "index");
    EXPECT_EQ(words.x_label, INDEX_X_LABEL);
    EXPECT_EQ(words.timeline.kind(), Kind::Float);
    EXPECT_EQ(numbers_of(words.timeline), (std::vector<double>{0, 1, 2, 3, 4}));
}

TEST(ActiveView, ZoomSelectsRowsByPositionAndRenumbers) {
    std::vector<double> t(1000);
    // Value and position are equal, so the expected rows can be read off the limits.
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = double(i);
    auto data = shared({Column::floats("Time_s", t)});
    TimelineCandidates tc = prepare_timeline_candidates(*data);
    ChartZoom zoom{"Time_s", true, XLimits{100.0, 199.0}};

    ActiveView unzoomed = get_active_view(data, tc, "Time_s");
    EXPECT_EQ(unzoomed.size(), 1000u);
    EXPECT_EQ(unzoomed.range_text, FULL_RANGE_TOKEN);

    // Both limits belong to the range: 100 to 199 gives 199 - 100 + 1 = 100 rows. Their row
    // numbers are one above the positions, 101 to 200.
    ActiveView v = get_active_view(data, tc, "Time_s", &zoom);
    ASSERT_EQ(v.size(), 100u);
    EXPECT_EQ(v.row_numbers.front(), 101);
    EXPECT_EQ(v.row_numbers.back(), 200);
    EXPECT_EQ(v.timeline.number_at(0), 100.0);
    EXPECT_EQ(v.range_text, "100 bis 199");
    Dataset df = v.materialize();
    EXPECT_EQ(df.labels().front(), 0);
    EXPECT_EQ(df.labels().back(), 99);

    // Limits beyond the data still give a view. It has no rows, but its range text names the
    // limits asked for.
    ChartZoom beyond{"Time_s", true, XLimits{2000.0, 3000.0}};
    ActiveView none = get_active_view(data, tc, "Time_s", &beyond);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.timeline.size(), 0u);
    EXPECT_EQ(none.range_text, "2000 bis 3000");
}

// Case and surrounding blanks do not matter, as " ELAPSED_x " shows. The ending _s is enough for
// "speed_s", while "timestamp" does not count although it begins with "time".
TEST(ActiveView, NumericTimeAxisNames) {
    struct Case {
        const char* label;
        bool elapsed;
    };
    Case cases[] = {{"Time_rel", true},       {"Time_s", true},     {"Time_from_start_ms", true}, {" ELAPSED_x ", true},
                    {"speed_s", true},        {"time_rel_s", true}, {"SampleIndex", false},       {"timestamp", false},
                    {"Zeit", false},          {"", false},          {"   ", false},               {"[Index] Zeilennummer", false}};
    for (auto& c : cases) EXPECT_EQ(is_numeric_time_axis_name(c.label), c.elapsed) << '"' << c.label << '"';
}

TEST(ActiveView, SeriesToPlotNumbers) {
    // Plot numbers are days since 1970-01-01 00:00: noon on 2 January is 1.5, and 18:00 on 31
    // December 1969, six hours before, is -0.25. A missing date-time becomes NaN, so the result
    // keeps one entry per row.
    Column stamps = Column::datetimes("t", {at(1970, 1, 2, 12), MISSING_DATETIME, at(1969, 12, 31, 18)});
    std::vector<double> days = series_to_plot_numbers(stamps, "datetime");
    EXPECT_DOUBLE_EQ(days[0], 1.5);
    EXPECT_TRUE(std::isnan(days[1]));
    EXPECT_DOUBLE_EQ(days[2], -0.25);

    // Text that is no number and a missing cell both become NaN instead of being dropped, so
    // positions still match the rows.
    std::vector<double> nums = series_to_plot_numbers(text_column("n", {"1.5", "abc", std::nullopt, "-2"}), "numeric");
    EXPECT_EQ(nums[0], 1.5);
    EXPECT_TRUE(std::isnan(nums[1]));
    EXPECT_TRUE(std::isnan(nums[2]));
    EXPECT_EQ(nums[3], -2.0);

    // Date-time text in mode "datetime" reads as date-times.
    EXPECT_DOUBLE_EQ(series_to_plot_numbers(text_column("s", {"1970-01-03"}), "datetime")[0], 2.0);
    EXPECT_TRUE(series_to_plot_numbers(Column::floats("e", {}), "numeric").empty());
}

TEST(DayNumber, ConvertsBothWaysAtMicrosecondPrecision) {
    // The time is about 19844.5 days, where neighbouring doubles lie some 0.3 microseconds apart.
    // Rounding to the nearest microsecond therefore brings back the exact value.
    DateTimeUs t = at(2024, 5, 1, 12) + 250'000;
    EXPECT_EQ(from_day_number(to_day_number(t)), t);
    EXPECT_EQ(to_day_number(0), 0.0);
    EXPECT_EQ(from_day_number(to_day_number(at(1, 1, 1))), at(1, 1, 1));
    // Outside years 1 to 9999 there is no result: 1e-3 of a day is 86.4 seconds before the first
    // date, and the next line lands on 1 January 10000.
    EXPECT_FALSE(from_day_number(to_day_number(at(1, 1, 1)) - 1e-3));
    EXPECT_FALSE(from_day_number(to_day_number(at(9999, 12, 31)) + 1.0));
    EXPECT_FALSE(from_day_number(std::nan("")));
}
