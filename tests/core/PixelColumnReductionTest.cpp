#include "core/chart/PixelColumnReduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace veltaro;

namespace {

using Positions = std::vector<std::size_t>;

// One pixel per key unit from key 0 at pixel 0.
constexpr KeyPixels UNIT{0, 100, 0, 100, false};

struct Points {
    std::vector<double> keys, values;
};

// Noise over three recordings of `rows` points each, the time line starting
// again at each; about one value in `missing_every` missing. With `ties`, rows
// 1000 to 1099 of each recording hold one value: a flat stretch.
Points restarting_noise(unsigned seed, int rows, double step, unsigned missing_every, bool ties) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-50, 50);
    Points out;
    for (int recording = 0; recording < 3; ++recording)
        for (int i = 0; i < rows; ++i) {
            out.keys.push_back(i * step);
            out.values.push_back(random() % missing_every == 0 ? NAN : ties && i >= 1000 && i < 1100 ? 7.0 : value(random));
        }
    return out;
}

} // namespace

TEST(PixelColumnReduction, EachRunInAColumnKeepsItsFirstLowestHighestAndLast) {
    struct Case {
        const char* what;
        std::vector<double> keys, values;
        Positions kept;
    } cases[] = {
        {"nothing", {}, {}, {}},
        {"one point", {3}, {1}, {0}},
        {"four in a column stay", {3.0, 3.1, 3.2, 3.3}, {5, 1, 9, 4}, {0, 1, 2, 3}},
        {"the lowest before the highest", {3.0, 3.1, 3.2, 3.3, 3.4, 3.45}, {5, 6, 1, 7, 9, 4}, {0, 2, 4, 5}},
        {"the highest before the lowest", {3.0, 3.1, 3.2, 3.3, 3.4, 3.45}, {5, 9, 6, 1, 7, 4}, {0, 1, 3, 5}},
        {"the first and last are the extremes", {3.0, 3.1, 3.2, 3.3, 3.4}, {0, 5, 6, 5, 9}, {0, 4}},
        {"ties keep the first of them", {3.0, 3.1, 3.2, 3.3, 3.4, 3.45}, {5, 1, 9, 1, 9, 4}, {0, 1, 2, 5}},
        {"each column on its own",
         {1.0, 1.1, 1.2, 1.3, 1.4, 2.0, 2.1, 2.2, 2.3, 2.4},
         {0, 1, 2, 3, 4, 0, 1, 2, 3, 4},
         {0, 4, 5, 9}},
        // Pixels round to the nearest whole one, as a line's ends are drawn.
        {"a column runs from half a pixel before to half after", {2.5, 2.9, 3.2, 3.49, 3.5}, {0, 8, 1, 4, 0},
         {0, 1, 3, 4}},
        {"a lone point in a column of its own", {1.0, 5.0, 5.1, 5.2, 5.3, 5.4}, {1, 2, 3, 3, 3, 2}, {0, 1, 2, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(reduce_to_pixel_columns(c.keys, c.values, UNIT), c.kept) << c.what;
}

TEST(PixelColumnReduction, MissingPointsBreakRunsAndStay) {
    struct Case {
        const char* what;
        std::vector<double> keys, values;
        Positions kept;
    } cases[] = {
        {"a missing value in a column", {3.0, 3.1, 3.2, 3.25, 3.3, 3.35, 3.4, 3.45}, {1, 5, 2, NAN, 7, 8, 6, 3},
         {0, 1, 2, 3, 4, 5, 7}},
        {"a missing key", {3.0, 3.1, 3.2, 3.3, 3.35, NAN, 3.4}, {1, 9, 5, 0, 2, 4, 6}, {0, 1, 3, 4, 5, 6}},
        {"a key without a finite pixel", {3.0, INFINITY, 3.1}, {1, 2, 3}, {0, 1, 2}},
        {"gaps side by side", {3.0, 3.1, 3.2}, {NAN, NAN, NAN}, {0, 1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(reduce_to_pixel_columns(c.keys, c.values, UNIT), c.kept) << c.what;
}

TEST(PixelColumnReduction, RowOrderIsKeptThroughRestartsAndLoops) {
    // A time line that starts again: the column is visited twice, once per recording.
    const std::vector<double> restart_keys{1.0, 1.1, 1.2, 1.3, 1.4, 9.0, 1.0, 1.1, 1.2, 1.3, 1.4};
    const std::vector<double> restart_values{5, 1, 9, 2, 5, 0, 5, 9, 1, 2, 5};
    EXPECT_EQ(reduce_to_pixel_columns(restart_keys, restart_values, UNIT), Positions({0, 1, 2, 4, 5, 6, 7, 8, 10}));

    // A closed loop around a square: up one column, over, and down another.
    std::vector<double> keys, values;
    for (int i = 0; i <= 10; ++i) keys.push_back(10.0), values.push_back(i);
    for (int i = 1; i < 10; ++i) keys.push_back(10.0 + i), values.push_back(10);
    for (int i = 10; i >= 0; --i) keys.push_back(20.0), values.push_back(i);
    for (int i = 9; i >= 0; --i) keys.push_back(10.0 + i), values.push_back(0);
    Positions expected{0, 10};
    for (std::size_t p = 11; p <= 19; ++p) expected.push_back(p);
    for (std::size_t p : {20, 30}) expected.push_back(p);
    for (std::size_t p = 31; p <= 39; ++p) expected.push_back(p);
    expected.push_back(40);
    EXPECT_EQ(reduce_to_pixel_columns(keys, values, UNIT), expected);
}

TEST(PixelColumnReduction, ColumnsFollowTheAxisRangeAreaAndDirection) {
    const std::vector<double> keys{0.0, 0.01, 0.02, 0.03, 0.04, 0.07};
    const std::vector<double> values{3, 1, 2, 5, 4, 3};
    // A range of one unit over 10 pixels from pixel 100: the last point alone is in the next column.
    EXPECT_EQ(reduce_to_pixel_columns(keys, values, {0, 1, 100, 10, false}), Positions({0, 1, 3, 4, 5}));
    // Zoomed in so far that each point has a column of its own.
    EXPECT_EQ(reduce_to_pixel_columns(keys, values, {0, 0.1, 0, 1000, false}), Positions({0, 1, 2, 3, 4, 5}));
    // Reversed, key 0 is at the right end: the same runs, from the other side.
    const KeyPixels reversed{0, 1, 100, 10, true};
    EXPECT_DOUBLE_EQ(reversed.pixel_of(0.0), 110.0);
    EXPECT_DOUBLE_EQ(reversed.pixel_of(1.0), 100.0);
    EXPECT_EQ(reduce_to_pixel_columns(keys, values, reversed), Positions({0, 1, 3, 4, 5}));
}

TEST(PixelColumnReduction, EveryColumnVisitKeepsItsEndsAndItsSpan) {
    // Noise over a time line that restarts twice, with missing values: per
    // visit of a column, the kept points begin and end where all the points
    // do and reach the same lowest and highest value.
    const Points noise = restarting_noise(7, 20000, 0.005, 97, false);
    const std::vector<double>& keys = noise.keys;
    const std::vector<double>& values = noise.values;
    const Positions kept = reduce_to_pixel_columns(keys, values, UNIT);
    ASSERT_LT(kept.size(), keys.size() / 4);
    ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end()));

    auto column = [&](std::size_t i) { return std::isnan(values[i]) ? NAN : std::floor(UNIT.pixel_of(keys[i]) + 0.5); };
    std::size_t k = 0;
    for (std::size_t begin = 0; begin < keys.size();) {
        std::size_t end = begin + 1;
        while (end < keys.size() && !std::isnan(column(begin)) && column(end) == column(begin)) ++end;
        ASSERT_LT(k, kept.size());
        ASSERT_EQ(kept[k], begin);
        double low = values[begin], high = values[begin], kept_low = low, kept_high = high;
        for (std::size_t i = begin; i < end; ++i) low = std::min(low, values[i]), high = std::max(high, values[i]);
        for (; k < kept.size() && kept[k] < end; ++k)
            kept_low = std::min(kept_low, values[kept[k]]), kept_high = std::max(kept_high, values[kept[k]]);
        ASSERT_EQ(kept[k - 1], end - 1);
        if (!std::isnan(low)) {
            EXPECT_EQ(kept_low, low);
            EXPECT_EQ(kept_high, high);
        }
        begin = end;
    }
    EXPECT_EQ(k, kept.size());
}

TEST(PixelColumnReduction, ColumnsAreThoseOfThePaintersDevice) {
    // Two device pixels per plot pixel split each plot column in two; a
    // picture drawn at 1.5 moves the edges; an offset moves them along.
    const std::vector<double> keys{3.0, 3.1, 3.2, 3.3, 3.4};
    const std::vector<double> values{5, 1, 9, 2, 4};
    struct Case {
        const char* what;
        DevicePixels device;
        Positions kept;
    } cases[] = {
        {"the plot's own pixels", {}, {0, 1, 2, 4}},
        {"two device pixels per point", {2, 0}, {0, 1, 2, 3, 4}},
        {"a picture at 1.5, moved", {1.5, 0.6}, {0, 1, 2, 3, 4}},
        {"moved by a fifth of a pixel", {1, 0.2}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(reduce_to_pixel_columns(keys, values, UNIT, c.device), c.kept) << c.what;
}

TEST(PixelColumnReduction, PiecesJoinedAreTheWhole) {
    // Noise over a time line that restarts, with missing values, a flat
    // stretch of ties and a column crossed many times by a loop; cut into
    // pieces at every kind of place: inside a run, at a missing point, into
    // pieces of one point, and one piece.
    Points noise = restarting_noise(11, 3000, 0.01, 53, true);
    std::vector<double>& keys = noise.keys;
    std::vector<double>& values = noise.values;
    for (int i = 0; i < 400; ++i) keys.push_back(20 + std::sin(i * 0.3)), values.push_back(std::cos(i * 0.3));
    const std::size_t n = keys.size();
    for (const DevicePixels device : {DevicePixels{}, DevicePixels{2, 0}, DevicePixels{1.5, 0.25}}) {
        const Positions whole = reduce_to_pixel_columns(keys, values, UNIT, device);
        for (const std::size_t piece : {n, std::size_t(1), std::size_t(7), std::size_t(250), std::size_t(1049)}) {
            std::vector<Positions> pieces;
            for (std::size_t begin = 0; begin < n; begin += piece)
                pieces.push_back(reduce_piece_to_pixel_columns(keys, values, UNIT, device, begin, std::min(n, begin + piece)));
            EXPECT_EQ(join_pixel_column_pieces(keys, values, UNIT, device, pieces), whole)
                << "pieces of " << piece << " at scale " << device.scale;
        }
    }
}
