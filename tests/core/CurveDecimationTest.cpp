/*
 * Tests decimate_min_max, which picks the positions of a curve worth drawing when many points
 * share a pixel column. The main check does not fix which points are kept: it renders the full and
 * the thinned curve into per-column summaries with ink() and demands that they be equal. Further
 * tests bound the number of points, and small hand-written curves pin the exact positions around
 * gaps and at the edges of a zoom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/chart/CurveDecimation.h"

using namespace veltaro;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Each key equals its own index, so positions and keys can be used interchangeably in the tests.
std::vector<double> ramp(std::size_t n) {
    std::vector<double> k(n);
    std::iota(k.begin(), k.end(), 0.0);
    return k;
}

// What one pixel column shows of a curve: its lowest and highest value,
// whether the line breaks in it and where the lines from its neighbours join it.
struct ColumnInk {
    // The starting values are those of an untouched column. One that holds nothing but gaps keeps
    // its infinities, and two such columns still compare equal.
    double low = INFINITY, high = -INFINITY;
    bool gap = false;
    std::size_t first = SIZE_MAX, last = 0;
    bool operator==(const ColumnInk&) const = default;
};

std::vector<ColumnInk> ink(const std::vector<double>& keys, const std::vector<double>& values,
                           const std::vector<std::size_t>& positions, double left, double right, std::size_t columns) {
    std::vector<ColumnInk> out(columns);
    for (std::size_t i : positions) {
        if (keys[i] < left || keys[i] > right) continue;
        // A key on the right edge computes to the index columns, one past the end, and is pulled
        // back into the last column. With 0 to 99 over 10 columns, key 99 gives 10 and lands in 9.
        std::size_t c = std::min(columns - 1, std::size_t((keys[i] - left) / (right - left) * double(columns)));
        out[c].first = std::min(out[c].first, i);
        out[c].last = std::max(out[c].last, i);
        // A missing value marks the gap but must stay out of low and high: a NaN stored there
        // would make the column unequal even to itself. It still counts for first and last.
        if (std::isnan(values[i])) out[c].gap = true;
        else { out[c].low = std::min(out[c].low, values[i]); out[c].high = std::max(out[c].high, values[i]); }
    }
    return out;
}

// Stands for the curve without decimation, the reference the kept points are measured against.
std::vector<std::size_t> all_positions(std::size_t n) {
    std::vector<std::size_t> p(n);
    std::iota(p.begin(), p.end(), std::size_t(0));
    return p;
}
} // namespace

TEST(CurveDecimation, EveryColumnKeepsItsExtremesGapsAndEnds) {
    struct Case {
        const char* what;
        std::size_t n;
        std::size_t columns;
        double (*value)(std::size_t);
    };
    Case cases[] = {
        {"slow sine", 1'000'000, 1600, [](std::size_t i) { return std::sin(double(i) * 1e-4); }},
        {"noise with a one-sample spike", 200'000, 700,
         [](std::size_t i) { return i == 123'457 ? 1e6 : double((i * 7919) % 101) - 50.0; }},
        {"blocks of missing values", 100'000, 333,
         [](std::size_t i) { return (i / 1000) % 3 == 1 && i % 1000 < 400 ? NaN : double(i % 17); }},
        {"one column", 50'000, 1, [](std::size_t i) { return double(i % 1000); }},
        {"starts and ends missing", 10'000, 50,
         [](std::size_t i) { return i < 7 || i > 9990 ? NaN : double(i % 13); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> keys = ramp(c.n), values(c.n);
        for (std::size_t i = 0; i < c.n; ++i) values[i] = c.value(i);
        const double left = 0, right = double(c.n - 1);
        auto kept = decimate_min_max(keys, values, left, right, c.columns);
        EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
        // The sort check alone would let duplicates through. Together the two lines require
        // strictly increasing positions.
        EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
        // The limit is looser than the four points per column tested further down, since gaps need
        // extra points. In the one-column case it still means at most 14 out of 50,000.
        EXPECT_LE(kept.size(), 12 * c.columns + 2);
        EXPECT_LT(kept.size(), c.n);
        EXPECT_EQ(ink(keys, values, kept, left, right, c.columns),
                  ink(keys, values, all_positions(c.n), left, right, c.columns));
        // The first and last points are kept even when their values are missing, as in the last
        // case.
        EXPECT_EQ(kept.front(), 0u);
        EXPECT_EQ(kept.back(), c.n - 1);
    }
}

TEST(CurveDecimation, WithoutGapsFourPointsPerColumnAtMost) {
    std::vector<double> keys = ramp(1'000'000), values(keys.size());
    // The values run through 1009 different numbers before repeating. A column holds about 625
    // points, so its lowest and highest always differ, which gives the lower bound of two points
    // per column.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = double((i * 31) % 1009);
    auto kept = decimate_min_max(keys, values, 0, 999'999, 1600);
    EXPECT_LE(kept.size(), 4u * 1600);
    EXPECT_GE(kept.size(), 2u * 1600);
}

TEST(CurveDecimation, FewPointsPerColumnAreAllKept) {
    std::vector<double> keys = ramp(400), values(400, 1.0);
    values[17] = NaN;
    // Four points per column leave nothing to save, so even this flat curve with a gap comes back
    // whole.
    EXPECT_EQ(decimate_min_max(keys, values, 0, 399, 100), all_positions(400));
    // The curve is constant apart from the gap at 17, so what remains is both ends, the gap and
    // the points on either side of it.
    std::vector<std::size_t> one_column = {0, 16, 17, 18, 399};
    EXPECT_EQ(decimate_min_max(keys, values, 0, 399, 0), one_column) << "0 columns count as one";
}

TEST(CurveDecimation, AZoomKeepsTheRangeAndOneNeighbourOnEachSide) {
    struct Case {
        const char* what;
        double left, right;
        std::vector<std::size_t> expected;
    };
    std::vector<double> keys = {0, 10, 20, 30, 40, 50}, values = {1, 2, 3, 4, 5, 6};
    Case cases[] = {
        {"inside", 15, 35, {1, 2, 3, 4}},
        {"on points", 20, 30, {1, 2, 3, 4}},
        {"from before the first", -5, 12, {0, 1, 2}},
        {"past the last", 45, 99, {4, 5}},
        {"between two points", 21, 29, {2, 3}},
        {"reversed range: the neighbours of its left end", 30, 20, {2, 3}},
        {"all of it", -1, 99, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With 1000 columns for six points nothing is thinned out, so the result shows the
        // clipping alone. For 15 to 35, the keys 20 and 30 are inside, and positions 1 and 4 are
        // the neighbours that let the lines run to the edges.
        EXPECT_EQ(decimate_min_max(keys, values, c.left, c.right, 1000), c.expected);
    }
}

TEST(CurveDecimation, ALonePointBetweenGapsInOneColumnIsDropped) {
    // One column of 12 points: a run, a gap, a lone point, a gap, a run.
    std::vector<double> keys = ramp(12);
    // The 99 at position 4 is dropped although it is the highest value, so the ink() comparison
    // would not hold for this curve. The gap at 5 goes with it, as the one at 3 already breaks the
    // line between the runs.
    std::vector<double> values = {1, 5, 2, NaN, 99, NaN, 3, 4, NaN, 7, 0, 6};
    auto kept = decimate_min_max(keys, values, 0, 11, 1);
    std::vector<std::size_t> expected = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(kept, expected);
}
