/*
 * Checks the arithmetic and text handling behind chart axis limits. Typed limits go in as two
 * strings and come back either as a pair of numbers or as a problem key, with the offending text
 * where one entry could not be read. The remaining tests cover the padding of logarithmic ranges,
 * the count of points such axes cannot show and the extent of the positive values.
 */
#include "core/chart/AxisLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/data/Values.h"
#include "core/timeline/DayNumber.h"

using namespace veltaro;

TEST(AxisLimits, TypedLimitsReadOrSayWhyNot) {
    struct Case {
        const char* lower;
        const char* upper;
        bool log;
        double left, right;      // when accepted
        const char* problem;     // else
        const char* offending;
    } cases[] = {
        {"1.5", "20", false, 1.5, 20, "", ""},
        {" -3 ", "1e3", false, -3, 1000, "", ""},
        {"2,5", "7,25", false, 2.5, 7.25, "", ""},   // a decimal comma
        {"1,000.5", "2000", false, 0, 0, "axis_limit_unreadable", "1,000.5"},
        {"0", "abc", false, 0, 0, "axis_limit_unreadable", "abc"},
        {"", "5", false, 0, 0, "axis_limit_unreadable", ""},
        {"inf", "5", false, 0, 0, "axis_limit_unreadable", "inf"},
        {"5", "5", false, 0, 0, "axis_limits_reversed", ""},
        {"9", "1", false, 0, 0, "axis_limits_reversed", ""},  // never swapped silently
        {"0.01", "100", true, 0.01, 100, "", ""},
        {"0", "100", true, 0, 0, "axis_limits_not_positive", ""},
        {"-1", "100", true, 0, 0, "axis_limits_not_positive", ""},
    };
    for (const Case& c : cases) {
        // The third argument selects date-time reading, the fourth a logarithmic axis.
        const AxisLimitsCheck check = check_axis_limits(c.lower, c.upper, false, c.log);
        EXPECT_EQ(check.problem, c.problem) << c.lower << " " << c.upper;
        EXPECT_EQ(check.offending, c.offending) << c.lower << " " << c.upper;
        // Limits are present exactly when the problem is empty; a refused pair never comes with
        // numbers.
        ASSERT_EQ(check.limits.has_value(), std::string(c.problem).empty()) << c.lower;
        if (check.limits) {
            EXPECT_DOUBLE_EQ(check.limits->left, c.left);
            EXPECT_DOUBLE_EQ(check.limits->right, c.right);
        }
    }
}

TEST(AxisLimits, ADateTimeAxisReadsAndWritesDateTimes) {
    const double start = to_day_number(*parse_datetime("2024-05-01 12:06:40"));
    EXPECT_EQ(axis_limit_text(start, true), "2024-05-01 12:06:40");
    const AxisLimitsCheck check = check_axis_limits("2024-05-01 12:06:40", "01.05.2024 12:10", true, false);
    ASSERT_TRUE(check.limits) << check.problem;
    EXPECT_DOUBLE_EQ(check.limits->left, start);
    // From 12:06:40 to 12:10:00 is 200 seconds. Day numbers count in days, hence the factor 86400,
    // and the fraction of a day is not exact in a double, hence the tolerance.
    EXPECT_NEAR((check.limits->right - start) * 86400, 200, 1e-6);
    // A plain number is no date-time.
    EXPECT_EQ(check_axis_limits("19844", "19845", true, false).problem, "axis_limit_unreadable");
    // Plain limits are written with six significant digits.
    EXPECT_EQ(axis_limit_text(1234.5678912, false), "1234.57");
}

TEST(AxisLimits, ALogarithmicAxisPadsInDecades) {
    // 1 to 1000 spans the exponents 0 to 3; 5 percent of those three decades, 0.15, is added at
    // each end.
    const XLimits padded = padded_log_range({1, 1000});
    EXPECT_NEAR(std::log10(padded.left), -0.15, 1e-12);
    EXPECT_NEAR(std::log10(padded.right), 3.15, 1e-12);
    // A single value spans no decades, so a share of the span would add nothing; half a decade
    // goes on each side instead.
    const XLimits single = padded_log_range({10, 10});
    EXPECT_NEAR(std::log10(single.left), 0.5, 1e-12);
    EXPECT_NEAR(std::log10(single.right), 1.5, 1e-12);
}

TEST(AxisLimits, PointsAtOrBelowZeroAreLeftOutOnLogAxesOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> x{-1, 0, 1, 2, 3, nan};
    const std::vector<double> v{5, 5, 0, -2, nan, 4};
    EXPECT_EQ(points_left_out_on_log_axes(x, v, false, false), 0u);
    EXPECT_EQ(points_left_out_on_log_axes(x, v, false, true), 2u);  // 0 and -2; the missing ones are gaps anyway
    EXPECT_EQ(points_left_out_on_log_axes(x, v, true, false), 2u);  // X -1 and 0
    // Rows 0 and 1 drop out through X and rows 2 and 3 through the value, 4 together. Rows 4 and 5
    // each hold a NaN and are not counted.
    EXPECT_EQ(points_left_out_on_log_axes(x, v, true, true), 4u);

    EXPECT_FALSE(positive_extent(std::vector<double>{0, -1, nan}));
    // Only 5, 5 and 4 are above zero; the 0, the -2 and the NaN do not widen the extent.
    const std::optional<XLimits> extent = positive_extent(v);
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->left, 4);
    EXPECT_EQ(extent->right, 5);
}
