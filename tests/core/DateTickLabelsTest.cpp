/*
 * Passes tick positions, counted in days, to date_tick_labels together with the step between them,
 * and compares the label of each tick and the common text that is shown once for all. The first
 * test runs a table of ordinary axes from milliseconds to years, the second mixes in positions
 * that are no date.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/chart/DateTickLabels.h"
#include "core/data/Values.h"
#include "core/timeline/DayNumber.h"
#include "support/TickSeries.h"

using namespace veltaro;
using veltaro::test::ticks;

namespace {
// Steps are fractions of a day, so 600 * SECOND is ten minutes.
constexpr double SECOND = 1.0 / 86400.0;

// make_datetime takes microseconds, hence the factor 1000. Its result is dereferenced unchecked,
// so the arguments must form a real date and time.
double day(int y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0, unsigned ms = 0) {
    return to_day_number(*make_datetime(y, mo, d, h, mi, s, ms * 1000));
}

} // namespace

TEST(DateTickLabels, ShowOnlyThePartThatChangesAndTheRestOnce) {
    struct Case {
        const char* what;
        std::vector<double> ticks;
        double step;
        std::vector<std::string> labels;
        std::string common;
    };
    // The step sets the finest part shown: 0.002 s needs three decimals, 0.05 s two. A part that
    // changes between ticks pulls the coarser ones into the label: from 12:00:40 in steps of 10 s
    // the minute changes, so the labels carry hour and minute and only the date stays common.
    const Case cases[] = {
        {"half seconds within a minute", ticks(day(2024, 5, 1, 12, 0, 0, 500), 0.5 * SECOND, 6), 0.5 * SECOND,
         {"00.5", "01.0", "01.5", "02.0", "02.5", "03.0"}, "2024-05-01 12:00"},
        {"milliseconds", ticks(day(2024, 5, 1, 12, 0, 7, 2), 0.002 * SECOND, 3), 0.002 * SECOND,
         {"07.002", "07.004", "07.006"}, "2024-05-01 12:00"},
        {"hundredths across a second", ticks(day(2024, 5, 1, 12, 0, 7, 950), 0.05 * SECOND, 3), 0.05 * SECOND,
         {"07.95", "08.00", "08.05"}, "2024-05-01 12:00"},
        {"tenths within one second", ticks(day(2024, 5, 1, 12, 0, 7, 100), 0.1 * SECOND, 3), 0.1 * SECOND,
         {"07.1", "07.2", "07.3"}, "2024-05-01 12:00"},
        {"seconds within a minute", ticks(day(2024, 5, 1, 12, 0, 10), 10 * SECOND, 4), 10 * SECOND,
         {"10", "20", "30", "40"}, "2024-05-01 12:00"},
        {"seconds across a minute take the hour along", ticks(day(2024, 5, 1, 12, 0, 40), 10 * SECOND, 4),
         10 * SECOND, {"12:00:40", "12:00:50", "12:01:00", "12:01:10"}, "2024-05-01"},
        {"minutes within an hour", ticks(day(2024, 1, 5, 12, 0), 600 * SECOND, 5), 600 * SECOND,
         {"12:00", "12:10", "12:20", "12:30", "12:40"}, "2024-01-05"},
        {"hours across midnight take the date along", ticks(day(2024, 1, 5, 18), 6.0 / 24, 3), 6.0 / 24,
         {"01-05 18:00", "01-06 00:00", "01-06 06:00"}, "2024"},
        {"days within a year", ticks(day(2024, 2, 27), 1, 4), 1, {"02-27", "02-28", "02-29", "03-01"}, "2024"},
        {"days across a year", ticks(day(2023, 12, 30), 2, 3), 2, {"2023-12-30", "2024-01-01", "2024-01-03"}, ""},
        {"months are never alone", {day(2024, 3, 1), day(2024, 5, 1), day(2024, 7, 1)}, 61, {"2024-03", "2024-05", "2024-07"}, ""},
        {"years", {day(2020, 1, 1), day(2022, 1, 1), day(2024, 1, 1)}, 730.5, {"2020", "2022", "2024"}, ""},
        {"one tick", {day(2024, 5, 1, 12, 30)}, 600 * SECOND, {"12:30"}, "2024-05-01"},
        {"a hair below a whole second reads as that second", {day(2024, 5, 1, 12, 0, 1) - 1e-12, day(2024, 5, 1, 12, 0, 2)},
         SECOND, {"01", "02"}, "2024-05-01 12:00"},
        {"no ticks", {}, SECOND, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TickLabels t = date_tick_labels(c.ticks, c.step);
        EXPECT_EQ(t.labels, c.labels);
        EXPECT_EQ(t.common, c.common);
    }
}

TEST(DateTickLabels, ATickOutsideTheCalendarGetsNoLabelAndDecidesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both 1e12 days and NaN keep their place with an empty label, so labels and ticks still match
    // by index. The two valid ticks alone decide that the date is common.
    std::vector<double> t = {day(2024, 5, 1, 12, 0), 1e12, day(2024, 5, 1, 12, 10), nan};
    TickLabels labels = date_tick_labels(t, 600 * SECOND);
    EXPECT_EQ(labels.labels, (std::vector<std::string>{"12:00", "", "12:10", ""}));
    EXPECT_EQ(labels.common, "2024-05-01");
}
