/*
 * Pins what surrounds the curves of a chart: its titles, the margins of its value and home ranges,
 * and the readout text for a point. The expected strings and limits are written out in full, so a
 * change of wording, rounding or padding shows up here.
 */
#include "core/chart/ChartFrame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/chart/ReadoutText.h"

using namespace veltaro;

TEST(ChartFrame, TitlesNameTheFileAndTheTwoElapsedTimeAxesInGerman) {
    Translator en("en");
    // Only the last path component is kept, including its inner dots. An empty path falls back to
    // a translated word.
    EXPECT_EQ(chart_title("/data/logs/flight.log.txt", en), "flight.log.txt");
    EXPECT_EQ(chart_title("plain.csv", en), "plain.csv");
    EXPECT_EQ(chart_title("", en), "File");
    EXPECT_EQ(chart_title("", Translator("de")), "Datei");

    struct Case {
        const char* label;
        const char* title;
    } cases[] = {{"Time_s", "Zeit (s)"}, {"Time_ms", "Zeit (ms)"}, {"time_s", "time_s"},
                 {"Time_from_start_s", "Time_from_start_s"}, {"", ""}};
    // The match is exact and case-sensitive: "Time_s" is reworded, while "time_s" passes through
    // unchanged.
    for (const Case& c : cases) EXPECT_EQ(x_axis_title(c.label), c.title) << c.label;
}

TEST(ChartFrame, TheValueRangeGetsFivePercentOrHalfAUnitAroundAFlatLine) {
    // The span is 20, so 5 % adds 1 on each side. A flat range has no span to take a share of and
    // gets a fixed 0.5 instead.
    XLimits padded = padded_value_range({10.0, 30.0});
    EXPECT_DOUBLE_EQ(padded.left, 9.0);
    EXPECT_DOUBLE_EQ(padded.right, 31.0);
    XLimits flat = padded_value_range({4.0, 4.0});
    EXPECT_DOUBLE_EQ(flat.left, 3.5);
    EXPECT_DOUBLE_EQ(flat.right, 4.5);
}

TEST(ChartFrame, TheHomeRangeWidensAroundASinglePoint) {
    // A range that already has a width comes back unpadded.
    XLimits span = home_x_range({1.0, 5.0}, false);
    EXPECT_EQ(span.left, 1.0);
    EXPECT_EQ(span.right, 5.0);
    XLimits point = home_x_range({7.0, 7.0}, false);
    EXPECT_DOUBLE_EQ(point.left, 6.5);
    EXPECT_DOUBLE_EQ(point.right, 7.5);
    // On a date-time axis the unit is a day: an hour each way.
    XLimits moment = home_x_range({19000.0, 19000.0}, true);
    EXPECT_DOUBLE_EQ(moment.left, 19000.0 - 1.0 / 24);
    EXPECT_DOUBLE_EQ(moment.right, 19000.0 + 1.0 / 24);
}

TEST(ReadoutText, AllSeriesOrTheNearestOneWithGermanWordsAndMissingValuesAsLeer) {
    PointInfo multi;
    multi.mode = "multi";
    multi.label = "a";
    multi.x = 2.5;
    multi.values = {{"a", 1.0 / 3}, {"b", NAN}};
    // Numbers are written with six significant digits, which is also why 1234567 reads 1.23457e+06
    // below.
    EXPECT_EQ(readout_text(multi, "Time_s", false), "Time_s: 2.5\na: 0.333333\nb: leer");

    PointInfo single;
    single.mode = "single";
    single.label = "b";
    single.x = 19723.5;  // 2024-01-01 12:00 as a day number
    single.y = 1234567.0;
    // Single mode puts the series name on a line of its own, and the last argument turns x from a
    // day number into a timestamp.
    EXPECT_EQ(readout_text(single, "Stamp", true), "b\nStamp: 2024-01-01 12:00:00\nWert: 1.23457e+06");
}
