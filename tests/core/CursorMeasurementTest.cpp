/*
 * Checks the figures read between two cursors on a chart and the text table made from them. Small
 * curves with NaN gaps go through read_cursors, whose result is compared with hand-computed values
 * or passed on to cursor_table. The first test uses a plain numeric axis, the second a date-time
 * axis whose X values are day numbers while differences and integrals are in seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/chart/CursorMeasurement.h"

using namespace veltaro;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(CursorMeasurement, ReadsDeltasAndTheSpanBetweenTheCursors) {
    const std::vector<double> x = {0, 1, 2, 3, 4, 5};
    // Rows 1 to 4, both ends included, hold 12, a gap, 18 and 11, so the statistics rest on three
    // values.
    const std::vector<double> speed = {10, 12, NaN, 18, 11, 30};
    const std::vector<double> hidden = {1, 1, 1, 1, 1, 1};
    // Between the cursors only row 1 has a value; the 7 at row 5 lies outside and must not reach
    // the maximum.
    const std::vector<double> gap = {NaN, 5, NaN, NaN, NaN, 7};
    const PlottedCurve curves[] = {{"speed", true, speed}, {"hidden", false, hidden}, {"gap", true, gap}};
    const SharedX shared{x, true};

    // B left of A: the same rows, the signs follow B - A.
    for (auto [a, b, dx, dy] : {std::tuple{1, 4, 3.0, -1.0}, std::tuple{4, 1, -3.0, 1.0}}) {
        CursorReading r = read_cursors(shared, false, std::size_t(a), std::size_t(b), curves);
        EXPECT_EQ(r.delta_x, dx);
        ASSERT_EQ(r.curves.size(), 2u) << "the hidden curve is left out";
        const CursorCurveReading& s = r.curves[0];
        EXPECT_EQ(s.name, "speed");
        EXPECT_EQ(s.delta, dy);
        EXPECT_EQ(s.min, 11.0);
        EXPECT_EQ(s.max, 18.0);
        EXPECT_DOUBLE_EQ(*s.mean, (12.0 + 18 + 11) / 3);
        const double mean = 41.0 / 3;
        // Divided by the three values present, not by the four rows of the span.
        EXPECT_DOUBLE_EQ(*s.rms, std::sqrt((144.0 + 324 + 121) / 3));
        // The population form: the divisor is the count 3, not 2.
        EXPECT_DOUBLE_EQ(*s.std_dev,
                         std::sqrt(((12 - mean) * (12 - mean) + (18 - mean) * (18 - mean) + (11 - mean) * (11 - mean)) / 3));
        EXPECT_EQ(s.peak_to_peak, 7.0);
        // Only rows 3 and 4 are neighbours: the gap at row 2 is not bridged.
        EXPECT_DOUBLE_EQ(*s.integral, 14.5 * (a < b ? 1 : -1));
        // A curve missing at one cursor has no Δy but its span still counts.
        const CursorCurveReading& g = r.curves[1];
        EXPECT_FALSE(g.delta);
        EXPECT_EQ(g.min, 5.0);
        EXPECT_EQ(g.mean, 5.0);
        EXPECT_EQ(g.std_dev, 0.0);
        EXPECT_FALSE(g.integral) << "no two neighbouring values";
    }
    // Rows 2 and 3 are both gaps in this curve, so its statistics are empty rather than 0 or NaN.
    CursorReading nothing = read_cursors(shared, false, 2, 3, curves);
    EXPECT_FALSE(nothing.curves[1].min);
    EXPECT_FALSE(nothing.curves[1].mean);
}

TEST(CursorMeasurement, SnapsToTheNearestRowAndWritesTheTable) {
    // Day numbers a second and a half apart: Δx is given in seconds.
    const double day = 19844.5, second = 1.0 / 86400;
    const std::vector<double> x = {day, day + 1.5 * second, day + 3 * second};
    const std::vector<double> v = {1, NaN, 4};
    const PlottedCurve curves[] = {{"U", true, v}};
    const SharedX shared{x, true};
    // 0.7 s is 0.7 from row 0 and 0.8 from row 1; at 0.8 s the distances swap. Far past the end
    // the last row is taken.
    EXPECT_EQ(cursor_row(shared, true, day + 0.7 * second), 0u);
    EXPECT_EQ(cursor_row(shared, true, day + 0.8 * second), 1u);
    EXPECT_EQ(cursor_row(shared, true, day + 99 * second), 2u);

    CursorReading r = read_cursors(shared, true, 0, 2, curves);
    // Doubles near 19844 days lie about 0.3 µs apart, so the seconds cannot be compared exactly.
    EXPECT_NEAR(r.delta_x, 3.0, 1e-6);
    Translator en("en");
    auto table = cursor_table(r, "Zeitstempel", true, en);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0][1], "A");
    EXPECT_EQ(table[1][0], "Zeitstempel");
    EXPECT_EQ(table[1][1], "2024-05-01 12:00:00");
    EXPECT_EQ(table[1][2], "2024-05-01 12:00:03");
    EXPECT_EQ(table[1][3], "3 s");
    // Two values remain, 1 and 4: the RMS is √(17 / 2) = 2.91548, the deviation 1.5. The gap
    // between them leaves no neighbouring pair, hence no integral.
    EXPECT_EQ(table[2], (std::vector<std::string>{"U", "1", "4", "3", "1", "4", "2.5", "2.91548", "1.5", "3", "leer"}));
    EXPECT_EQ(table[0], (std::vector<std::string>{"Quantity", "A", "B", "Δ (B − A)", "Min", "Max", "Mean", "RMS",
                                                  "Std. dev.", "Peak-to-peak", "Integral (·s)"}));
    // On a date-time axis the integral runs over seconds.
    const std::vector<double> level = {2, 2, 4};
    const PlottedCurve steady[] = {{"P", true, level}};
    // Trapezoids of 1.5 s each at mean heights 2 and 3: 3 + 4.5 = 7.5.
    EXPECT_NEAR(*read_cursors(shared, true, 0, 2, steady).curves[0].integral, 2 * 1.5 + 3 * 1.5, 1e-6);
    // Both cursors may stand on the same row; here that row is a gap, so there is no value at A
    // and the table writes the word for empty.
    EXPECT_EQ(read_cursors(shared, true, 1, 1, curves).curves[0].at_a, std::nullopt);
    EXPECT_EQ(cursor_table(read_cursors(shared, true, 1, 1, curves), "t", true, en)[2][1], "leer");
    EXPECT_NE(table[0][4], cursor_table(r, "t", true, Translator("de"))[0][6]);
}
