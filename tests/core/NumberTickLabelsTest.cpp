/*
 * Checks that the ticks of a number axis get labels that can be told apart. The step decides how
 * many decimals are written, and what long labels share, an offset or a power of ten, moves into
 * one common text. Each case compares labels and common text and then counts the distinct labels.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/chart/NumberTickLabels.h"
#include "support/TickSeries.h"

using namespace veltaro;
using veltaro::test::ticks;

TEST(NumberTickLabels, EveryTickReadsDifferently) {
    struct Case {
        const char* what;
        std::vector<double> ticks;
        double step;
        std::vector<std::string> labels;
        std::string common;
    };
    // The offset is rounded down, so the rest stays positive: -1234567890.3 is -1234567891 plus
    // 0.7. For a power, the largest tick sets the exponent: 2e10 gives ×10¹⁰, and 1.5e10 then
    // needs one decimal in all three labels. The sum 0.1 + 0.2 is slightly above 0.3 as a double,
    // yet must read 0.3.
    const Case cases[] = {
        {"whole numbers", ticks(0, 2, 4), 2, {"0", "2", "4", "6"}, ""},
        {"a step of a quarter needs two decimals", ticks(-0.5, 0.25, 3), 0.25, {"-0.50", "-0.25", "0.00"}, ""},
        {"sums a hair off are written as the step has them", {0.1, 0.1 + 0.2, 0.1 + 0.2 + 0.2}, 0.2, {"0.1", "0.3", "0.5"}, ""},
        {"no negative zero", {-0.2, 0.2 - 0.2 - 1e-17, 0.2}, 0.2, {"-0.2", "0.0", "0.2"}, ""},
        {"large seconds keep their decimals", ticks(1234568.0, 0.5, 6), 0.5,
         {"1234568.0", "1234568.5", "1234569.0", "1234569.5", "1234570.0", "1234570.5"}, ""},
        {"no mixing of plain and powers", ticks(750000, 250000, 3), 250000, {"750000", "1000000", "1250000"}, ""},
        {"close together far from zero", ticks(1234567890.1, 0.1, 3), 0.1, {"0.1", "0.2", "0.3"}, "+1234567890"},
        {"close together below zero", ticks(-1234567890.3, 0.1, 3), 0.1, {"0.7", "0.8", "0.9"}, "-1234567891"},
        {"huge values share a power", ticks(0, 2e15, 3), 2e15, {"0", "2", "4"}, "×10¹⁵"},
        {"a power with a decimal", ticks(1e10, 5e9, 3), 5e9, {"1.0", "1.5", "2.0"}, "×10¹⁰"},
        {"tiny values share a negative power", ticks(1e-7, 1e-7, 3), 1e-7, {"1", "2", "3"}, "×10⁻⁷"},
        {"only zero", {0.0}, 1e-8, {"0"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TickLabels t = number_tick_labels(c.ticks, c.step);
        EXPECT_EQ(t.labels, c.labels);
        EXPECT_EQ(t.common, c.common);
        // A set drops repeats, so equal sizes mean that no two labels are the same. This also
        // catches a repeat in the expected labels themselves.
        std::set<std::string> distinct(t.labels.begin(), t.labels.end());
        EXPECT_EQ(distinct.size(), t.labels.size());
    }
}

TEST(NumberTickLabels, ANonFiniteTickGetsAnEmptyLabel) {
    const double inf = std::numeric_limits<double>::infinity();
    // The infinite tick keeps its place with an empty text, so labels and ticks still match by
    // index, and it does not disturb the format of its neighbours.
    TickLabels t = number_tick_labels(std::vector<double>{1, inf, 3}, 1);
    EXPECT_EQ(t.labels, (std::vector<std::string>{"1", "", "3"}));
}
