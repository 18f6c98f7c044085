#include "core/chart/TrackRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace veltaro;

namespace {

// Ten by ten pixels, one unit each, Y up: (x, y) lands in column floor(x), line 9 - floor(y).
constexpr RasterArea TEN{0, 10, 0, 10, 10, 10, 1};

using Steps = std::vector<std::uint8_t>;

// The raster as text, top line first: '.' where nothing is drawn, else the
// first row of the stretch as a digit.
std::string picture(const TrackRaster& r) {
    std::string out;
    for (int line = 0; line < r.height; ++line) {
        for (int col = 0; col < r.width; ++col) {
            const std::uint32_t v = r.stretch[std::size_t(line * r.width + col)];
            out += v == 0 ? '.' : char('0' + (v - 1) % 10);
        }
        out += '\n';
    }
    return out;
}

std::string drawn(const std::vector<double>& x, const std::vector<double>& y, Steps step = {}, RasterArea area = TEN) {
    if (step.empty()) step.assign(x.size(), 0);
    return picture(raster_track(x, y, step, area, nullptr));
}

} // namespace

TEST(TrackRaster, EachStretchIsALineAndTheLaterRowLiesOnTop) {
    // Across the middle, back down to the lower left, then up through both:
    // the pixels a row shares with an earlier one are the later row's.
    EXPECT_EQ(drawn({0.5, 9.5, 0.5, 4.5}, {5.5, 5.5, 0.5, 9.5}),
              "....2.....\n"
              "....2.....\n"
              "...2......\n"
              "...2......\n"
              "0020000001\n"
              "..2....11.\n"
              ".2...11...\n"
              ".2.11.....\n"
              "211.......\n"
              "2.........\n");
}

TEST(TrackRaster, MissingValuesAndColoursLeaveTheirStretchesOut) {
    const std::vector<double> x{0.5, 3.5, 6.5, 9.5}, y{0.5, 0.5, 0.5, 0.5};
    // Row 1 without a colour: the stretch from it is not drawn; its neighbours' are.
    EXPECT_EQ(drawn(x, y, {0, NO_COLOUR_STEP, 0, 0}).substr(99), "0000..2222\n");
    // A missing Y takes both stretches at row 2 away.
    EXPECT_EQ(drawn(x, {0.5, 0.5, NAN, 0.5}).substr(99), "0000......\n");
    // One row draws nothing; nor does an area without a span.
    EXPECT_EQ(drawn({4.5}, {4.5}), drawn({}, {}));
    EXPECT_EQ(drawn(x, y, {}, {0, 10, 3, 3, 10, 10, 1}), drawn({}, {}));
    EXPECT_TRUE(raster_track(x, y, Steps(4, 0), {0, 10, 0, 10, 0, 10, 1}, nullptr).stretch.empty());
}

TEST(TrackRaster, WhatLiesOutsideIsCutOff) {
    // From far left of the area to far right of it, and one wholly above it.
    const std::string pic = drawn({-1e12, 1e12, 5, 6}, {2.5, 2.5, 20, 30});
    EXPECT_EQ(pic.substr(77, 11), "0000000000\n");
    EXPECT_EQ(std::count(pic.begin(), pic.end(), '0'), 10);
    EXPECT_EQ(std::count(pic.begin(), pic.end(), '.'), 90);
    // A stretch from inside to outside ends at the edge.
    EXPECT_EQ(drawn({5.5, 5.5}, {5.5, 1e9}).substr(0, 55),
              ".....0....\n.....0....\n.....0....\n.....0....\n.....0....\n");
}

TEST(TrackRaster, APenWiderThanAPixelDrawsItsSquare) {
    RasterArea wide = TEN;
    wide.pen = 3;
    EXPECT_EQ(drawn({4.5, 4.5}, {4.5, 4.5}, {}, wide),
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "...000....\n"
              "...000....\n"
              "...000....\n"
              "..........\n"
              "..........\n"
              "..........\n");
}

TEST(TrackRaster, SharedAmongThreadsItIsTheRasterOfOneThread) {
    // A noisy track crossing itself everywhere, some rows without a colour or a value.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> where(-5, 105);
    const std::size_t rows = 400'000;
    std::vector<double> x(rows), y(rows);
    Steps step(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        x[i] = where(random);
        y[i] = i % 997 == 0 ? NAN : where(random);
        step[i] = i % 13 == 0 ? NO_COLOUR_STEP : std::uint8_t(i % 7);
    }
    const RasterArea area{0, 100, 0, 100, 300, 200, 2};
    WorkerPool pool(4);
    const TrackRaster alone = raster_track(x, y, step, area, nullptr);
    const TrackRaster shared = raster_track(x, y, step, area, &pool);
    EXPECT_EQ(shared.width, 300);
    EXPECT_EQ(shared.height, 200);
    EXPECT_TRUE(shared.stretch == alone.stretch);
}
