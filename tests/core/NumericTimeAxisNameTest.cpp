/*
 * Checks which X labels count as a numeric time axis, judged by the name alone, without regard to
 * case or outer blanks.
 */
#include <gtest/gtest.h>

#include "core/timeline/ActiveViewBuilder.h"

using namespace veltaro;

TEST(NumericTimeAxisName, ListPrefixesAndSuffixes) {
    struct Case { const char* label; bool time_like; };
    // The suffix is enough, so "speed_s" counts although it holds no time. Without the underscore
    // it is not: "times" and "s" fail, and so does the bare word "Zeit".
    const Case cases[] = {
        {"Time_s", true}, {"  ZEIT_MS ", true}, {"time_rel_s", true}, {"Time_rel", true},
        {"Time_from_start_ms", true}, {"elapsed_x", true}, {"speed_s", true}, {"Dauer_MS", true},
        {"SampleIndex", false}, {"timestamp", false}, {"Zeit", false}, {"[Index] Zeilennummer", false},
        {"", false}, {"   ", false}, {"times", false}, {"s", false},
    };
    for (auto& c : cases) EXPECT_EQ(is_numeric_time_axis_name(c.label), c.time_like) << c.label;
}
