/*
 * Checks which spot inside a chart area a legend of W x H pixels gets, and where its rectangle
 * then lies. Data arrive as polylines in pixel coordinates with y growing downwards;
 * best_legend_spot weighs what the legend would cover at the candidate spots, and legend_rect
 * turns a spot into a rectangle. Where several spots are equally free, an order of preference that
 * begins at the upper right decides.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/chart/LegendPlacement.h"

using namespace veltaro;

namespace {
const PixelRect AREA{50, 20, 800, 500};  // right 850, bottom 520
constexpr double W = 120, H = 50;

// A polyline through the given points of the area, each in fractions of its
// width (from the left) and height (from the bottom), as a chart draws data.
std::vector<PixelPoint> curve(std::initializer_list<std::pair<double, double>> points) {
    std::vector<PixelPoint> c;
    // Pixel y runs down while fy runs up: {0.8, 0.95} becomes x = 50 + 640 = 690 and y = 520 - 475
    // = 45. A NaN fraction stays NaN and so marks a gap.
    for (auto [fx, fy] : points) c.push_back({AREA.left + fx * AREA.width, AREA.bottom() - fy * AREA.height});
    return c;
}
} // namespace

TEST(LegendPlacement, TakesTheSpotThatCoversTheLeastInTheUsualOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<PixelPoint> rising, flat_top;
    // rising climbs from (50, 495) to (850, 45) and flat_top runs at y = 45 through the upper
    // spots. Both middle sides and the lower centre stay free as well, so the expected lower right
    // also shows its rank before those.
    for (int i = 0; i <= 10; ++i) {
        rising.push_back({AREA.left + i * 80.0, AREA.bottom() - 25 - i * 45.0});
        flat_top.push_back({AREA.left + i * 80.0, AREA.bottom() - 25 - 450.0});
    }
    struct Case {
        const char* what;
        std::vector<std::vector<PixelPoint>> curves;
        LegendSpot expected;
    };
    // In the two-point case (690, 45) lies left of the upper right rectangle (x 730-850, y 20-70)
    // and (850, 95) below it, yet the segment enters at x = 730 with y = 57.5. Testing the points
    // alone would miss it.
    const Case cases[] = {
        {"nothing drawn: upper right", {}, LegendSpot::UpperRight},
        {"a line rising to the upper right and a flat one along the top leave the lower right",
         {rising, flat_top}, LegendSpot::LowerRight},
        {"a falling line leaves the upper right", {curve({{0, 1}, {1, 0}})}, LegendSpot::UpperRight},
        {"a rising line leaves the upper left", {curve({{0, 0}, {1, 1}})}, LegendSpot::UpperLeft},
        {"a line along the top and one along the bottom leave the middle right",
         {curve({{0, 0.98}, {1, 0.98}}), curve({{0, 0.02}, {1, 0.02}})}, LegendSpot::CenterRight},
        {"a line between two points outside the corner crosses it", {curve({{0.8, 0.95}, {1, 0.85}})},
         LegendSpot::UpperLeft},
        {"a gap between those points does not", {curve({{0.8, 0.95}, {nan, nan}, {1, 0.85}})}, LegendSpot::UpperRight},
        {"everything but the upper middle is crossed",
         {curve({{0, 0.98}, {0.3, 0.98}}), curve({{0.7, 0.98}, {1, 0.98}}), curve({{0, 0.5}, {1, 0.5}}),
          curve({{0, 0.02}, {1, 0.02}})},
         LegendSpot::UpperCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(best_legend_spot(AREA, W, H, c.curves), c.expected);
    }
}

TEST(LegendPlacement, ADenserCornerLosesToASparserOne) {
    // Three points in the upper right, one in the upper left; dense lines fill every other spot.
    std::vector<std::vector<PixelPoint>> points = {
        curve({{0.97, 0.97}}), curve({{0.96, 0.96}}), curve({{0.95, 0.97}}), curve({{0.03, 0.97}})};
    // Steps of 0.01 are 8 pixels, which puts about 15 points into a legend 120 pixels wide, far
    // more than the corners hold.
    for (double fy : {0.03, 0.5})
        for (double fx = 0; fx <= 1.0; fx += 0.01) points.push_back(curve({{fx, fy}}));
    for (double fx = 0.3; fx <= 0.7; fx += 0.01) points.push_back(curve({{fx, 0.98}}));
    EXPECT_EQ(best_legend_spot(AREA, W, H, points), LegendSpot::UpperLeft);
    // One curve with three points: the upper left now holds 4 points against 3. Counting curves
    // instead would give 2 against 3 and leave the legend where it was.
    points.push_back(curve({{0.04, 0.96}, {0.05, 0.95}, {0.06, 0.97}}));
    EXPECT_EQ(best_legend_spot(AREA, W, H, points), LegendSpot::UpperRight);
}

TEST(LegendPlacement, RectanglesSitFlushWithTheAreaAndALegendTooLargeStaysUpperRight) {
    struct Case {
        LegendSpot spot;
        double left, top;
    };
    // Right edge 850 - 120 = 730, bottom 520 - 50 = 470, middle 20 + 450 / 2 = 245 and 50 + 680 /
    // 2 = 390.
    const Case cases[] = {
        {LegendSpot::UpperRight, 730, 20},  {LegendSpot::UpperLeft, 50, 20},     {LegendSpot::LowerLeft, 50, 470},
        {LegendSpot::LowerRight, 730, 470}, {LegendSpot::CenterRight, 730, 245}, {LegendSpot::CenterLeft, 50, 245},
        {LegendSpot::LowerCenter, 390, 470}, {LegendSpot::UpperCenter, 390, 20},
    };
    for (const Case& c : cases) {
        PixelRect r = legend_rect(c.spot, AREA, W, H);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.width, W);
        EXPECT_EQ(r.height, H);
    }
    std::vector<std::vector<PixelPoint>> top_right = {curve({{0.99, 0.99}})};
    // 900 exceeds the area's width of 800, so the upper right is returned although the point at
    // (842, 25) lies there.
    EXPECT_EQ(best_legend_spot(AREA, 900, H, top_right), LegendSpot::UpperRight);
}
