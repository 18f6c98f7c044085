/*
 * Checks how a pointer position becomes a readout and how its X value is written.
 * find_point_values_at_shared_x uses only the pointer's X and lists the visible curves at one
 * shared position; find_nearest_plot_point weighs X and Y and gives a single point. Both take the
 * X values with a flag that says whether they ascend, and the answer must be the same with and
 * without it. Curves refer to vectors local to each test, while the Chart holds the dataset, its
 * view and the plotted names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/chart/PointXText.h"
#include "core/chart/ReadoutSearch.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/PlotNumbers.h"
#include "support/ColumnMaker.h"

using namespace veltaro;
using veltaro::test::shared;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct Chart {
    std::shared_ptr<const Dataset> data;
    ActiveView view;
    std::vector<double> x;
    std::vector<std::string> plotted;
};

// The dataset has to be set first, as the view is built from it. The view gets no candidates and
// no X choice, because the tests hand their X values straight to the search.
Chart chart_of(std::vector<Column> columns, std::vector<std::string> plotted) {
    Chart c;
    c.data = shared(std::move(columns));
    c.view = get_active_view(c.data, TimelineCandidates(), "");
    c.plotted = std::move(plotted);
    return c;
}
} // namespace

TEST(ReadoutSearch, SharedXTakesTheNearestUsablePositionEarliestOnTies) {
    struct Case {
        const char* what;
        std::vector<double> x;
        bool datetime_axis;
        double pointer;
        double expected_x;
    };
    // Pointer 15 is 5 away from both 10 and 20, and the earlier position wins. With the middle X
    // missing, pointer 9 takes 0, which is 9 away, and not 20, which is 11 away.
    Case cases[] = {
        {"nearest", {0, 10, 20, 30}, false, 12, 10},
        {"tie: the earlier position", {0, 10, 20, 30}, false, 15, 10},
        {"before the first", {0, 10, 20}, false, -100, 0},
        {"after the last", {0, 10, 20}, false, 100, 20},
        {"missing x not usable", {0, NaN, 20}, false, 9, 0},
        {"infinite x passed over", {0, Inf, 20}, false, 30, 20},
        {"missing day number on a date-time axis", {NaN, 19844.5, 19845.5}, true, 19844.0, 19844.5},
        {"unsorted", {30, 5, 20, 6}, false, 7, 6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value at each position keeps Y from affecting which X is chosen.
        std::vector<double> y(c.x.size(), 1.0);
        Chart ch = chart_of({Column::floats("A", y)}, {"A"});
        PlottedCurve curves[] = {{"A", true, y}};
        // Each case runs with the flag off, and with it on where the X values really ascend and
        // are finite. For the other cases the second run repeats the first, since claiming an
        // order they lack would break the rule of the search.
        for (bool ascending : {false, is_ascending_finite(c.x)}) {
            auto info = find_point_values_at_shared_x({c.x, ascending}, c.datetime_axis, c.pointer, ch.plotted, curves, ch.view);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->x, c.expected_x);
        }
    }
}

TEST(ReadoutSearch, SharedXListsVisibleCurvesWithAValueFromTheDataRows) {
    std::vector<double> x = {0, 1, 2};
    std::vector<double> a = {1, NaN, 3}, b = {4, 5, 6}, hidden = {7, 8, 9};
    Chart ch = chart_of({Column::floats("A", a), Column::floats("B", b), Column::floats("H", hidden),
                         Column::integers("I", {10, 11, 12})},
                        {"A", "B", "H", "I", "Gone"});
    // "I" is visible but has no Y values in its curve, so its 11 can only come from the data rows.
    // "Gone" is plotted by name but has neither a column nor a curve, and is passed over.
    PlottedCurve curves[] = {{"A", true, a}, {"B", true, b}, {"H", false, hidden}, {"I", true, {}}};
    auto info = find_point_values_at_shared_x({x, true}, false, 1.2, ch.plotted, curves, ch.view);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->mode, "multi");
    EXPECT_EQ(info->label, "B"); // A has no value at x = 1
    EXPECT_EQ(info->y, 5.0);
    ASSERT_EQ(info->values.size(), 2u);
    EXPECT_EQ(info->values[1].series, "I");
    EXPECT_EQ(info->values[1].value, 11.0);
    ASSERT_EQ(info->markers.size(), 2u);
    // The marker sits at the snapped X and not at the pointer's 1.2.
    EXPECT_EQ(info->markers[0].x, 1.0);

    PlottedCurve only_a[] = {{"A", true, a}};
    // A has no value at x = 1. The search gives no result here and does not move on to a row that
    // has one.
    EXPECT_FALSE(find_point_values_at_shared_x({x, true}, false, 1.0, ch.plotted, only_a, ch.view));
    EXPECT_FALSE(find_point_values_at_shared_x({x, true}, false, std::nullopt, ch.plotted, curves, ch.view));
    EXPECT_FALSE(find_point_values_at_shared_x({{}, true}, false, 1.0, ch.plotted, curves, ch.view));
}

TEST(ReadoutSearch, NearestPointScoresInFractionsOfTheVisibleSpans) {
    std::vector<double> x = {0, 1, 2, 3, 4};
    std::vector<double> a = {0, 10, 20, 30, 40};
    std::vector<double> b = {0, 10, 20, 30, 40};
    std::vector<double> flat = {5, 5, 5, 5, 5};
    PlottedCurve tie[] = {{"A", true, a}, {"B", true, b}};
    // The last two numbers are the visible spans. From (2.1, 21) the point (2, 20) is 0.1 / 4 =
    // 0.025 away in x and 1 / 40 = 0.025 in y, so neither axis outweighs the other.
    auto first = find_nearest_plot_point({x, true}, tie, 2.1, 21.0, 4.0, 40.0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mode, "single");
    EXPECT_EQ(first->label, "A"); // equal scores: the curve plotted first
    EXPECT_EQ(first->x, 2.0);
    EXPECT_EQ(first->y, 20.0);

    PlottedCurve hidden_first[] = {{"A", false, a}, {"B", true, b}};
    EXPECT_EQ(find_nearest_plot_point({x, true}, hidden_first, 2.1, 21.0, 4.0, 40.0)->label, "B");

    // With a wide x span the y distance decides; with a narrow one the x distance does.
    std::vector<double> y_near = {100, 100, 100, 100, 2};
    PlottedCurve two[] = {{"Flat", true, flat}, {"Near", true, y_near}};
    // Near's point (4, 2) is 4 / 1000 = 0.004 away, Flat's point (0, 5) is 3 / 100 = 0.03 away.
    EXPECT_EQ(find_nearest_plot_point({x, true}, two, 0.0, 2.0, 1000.0, 100.0)->label, "Near");
    // With a span of 0.1 the same point of Near is 4 / 0.1 = 40 away in x, so Flat's 0.03 wins.
    EXPECT_EQ(find_nearest_plot_point({x, true}, two, 0.0, 2.0, 0.1, 100.0)->label, "Flat");

    // A flat chart whose y-limits have no height still finds points.
    PlottedCurve flat_only[] = {{"Flat", true, flat}};
    // A y span of 0 cannot serve as a divisor, yet the x distance must still pick x = 3 for
    // pointer 3.2.
    auto f = find_nearest_plot_point({x, true}, flat_only, 3.2, 5.0, 4.0, 0.0);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->x, 3.0);

    // A curve drawn against another axis is near where it is drawn and tells
    // its own value: 1000..1004 drawn at 0..40, beside A.
    std::vector<double> big = {1000, 1001, 1002, 1003, 1004};
    // The map takes 1000 to 0 with a factor of 10, so 1003 is drawn at (1003 - 1000) * 10 = 30,
    // just where A has its point.
    PlottedCurve other_axis[] = {{"A", true, a}, {"Big", true, big, ValueMap{1000, 0, 10}}};
    auto drawn = find_nearest_plot_point({x, true}, other_axis, 2.9, 30.0, 4.0, 40.0);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->label, "A"); // equal places: the curve plotted first
    // Swapping the two shows that the order decides between equal places, and not the map or the
    // name.
    std::swap(other_axis[0], other_axis[1]);
    drawn = find_nearest_plot_point({x, true}, other_axis, 2.9, 30.0, 4.0, 40.0);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->label, "Big");
    EXPECT_EQ(drawn->x, 3.0);
    // The distance was measured at 30, but the readout gives the curve's own 1003.
    EXPECT_EQ(drawn->y, 1003.0);

    PlottedCurve all_hidden[] = {{"A", false, a}};
    EXPECT_FALSE(find_nearest_plot_point({x, true}, all_hidden, 1.0, 1.0, 4.0, 40.0));
    EXPECT_FALSE(find_nearest_plot_point({x, true}, tie, 1.0, std::nullopt, 4.0, 40.0));
}

TEST(ReadoutSearch, BinarySearchesAgreeWithThePlainScan) {
    // Runs of equal X and missing Y values are where a shortcut would go wrong.
    std::vector<double> x = {0, 0, 1, 2, 2, 2, 3, 5, 8, 8, 9};
    std::vector<double> a = {3, 1, NaN, 4, 1, 5, 9, 2, 6, 5, 3};
    std::vector<double> b = {2, 7, 1, 8, 2, 8, NaN, 8, 4, 5, 9};
    // The flag is passed as true below, which is allowed only for X values that pass this check.
    ASSERT_TRUE(is_ascending_finite(x));
    Chart ch = chart_of({Column::floats("A", a), Column::floats("B", b)}, {"A", "B"});
    PlottedCurve curves[] = {{"A", true, a}, {"B", true, b}};
    // The range passes both ends of the data, and steps of a quarter are exact as doubles, so real
    // ties occur, such as 1.5 between 1 and 2 or 6.5 between 5 and 8.
    for (double px = -1.0; px <= 10.0; px += 0.25) {
        auto fast = find_point_values_at_shared_x({x, true}, false, px, ch.plotted, curves, ch.view);
        auto plain = find_point_values_at_shared_x({x, false}, false, px, ch.plotted, curves, ch.view);
        // At x = 1 only B has a value and at x = 3 only A, so one curve still answers at each
        // position and both results must exist.
        ASSERT_TRUE(fast && plain);
        EXPECT_EQ(fast->x, plain->x) << px;
        EXPECT_EQ(fast->label, plain->label) << px;
        for (double py = -1.0; py <= 10.0; py += 0.5) {
            auto n_fast = find_nearest_plot_point({x, true}, curves, px, py, 3.0, 9.0);
            auto n_plain = find_nearest_plot_point({x, false}, curves, px, py, 3.0, 9.0);
            ASSERT_TRUE(n_fast && n_plain);
            // Rows in a run share their X, so a wrong row may show only in its Y. That is why
            // label, x and y are compared together.
            EXPECT_EQ(std::tie(n_fast->label, n_fast->x, n_fast->y), std::tie(n_plain->label, n_plain->x, n_plain->y))
                << px << ", " << py;
        }
    }
}

TEST(PointXText, DateTimeAndNumberTexts) {
    // The base counts microseconds, so 250'000 added to it is a quarter of a second.
    DateTimeUs noon = *make_datetime(2024, 5, 1, 12);
    struct Case {
        double x;
        bool datetime_axis;
        const char* text;
    };
    // A whole second is written without a fraction. 999'999 must stay at .999 and not carry over
    // into the next second. Off a date-time axis, or for a day number beyond the calendar, the
    // text is the number with up to six significant digits.
    Case cases[] = {
        {to_day_number(noon + 250'000), true, "2024-05-01 12:00:00.250"},
        {to_day_number(noon), true, "2024-05-01 12:00:00"},
        {to_day_number(noon + 250'900), true, "2024-05-01 12:00:00.250"}, // cut, not rounded
        {to_day_number(noon + 999'999), true, "2024-05-01 12:00:00.999"},
        {1234567.8, false, "1.23457e+06"},
        {1e12, true, "1e+12"}, // outside the calendar: the number
    };
    for (auto& c : cases) EXPECT_EQ(format_point_x_value(c.x, c.datetime_axis), c.text);
}
