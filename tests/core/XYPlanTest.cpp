#include "core/chart/XYPlan.h"

#include <cmath>
#include <gtest/gtest.h>

#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/TimelineCandidates.h"

using namespace veltaro;

namespace {

// Eight rows of a track; Lat misses a value at row 3.
ActiveView track_rows(const ChartZoom* zoom = nullptr) {
    auto data = std::make_shared<const Dataset>(Dataset({
        Column::floats("Time_s", {0, 1, 2, 3, 4, 5, 6, 7}),
        Column::floats("Lon", {10, 11, 12, 13, 14, 15, 16, 17}),
        Column::floats("Lat", {50, 51, 52, NAN, 54, 55, 56, 57}),
    }));
    const TimelineCandidates candidates = prepare_timeline_candidates(*data);
    return get_active_view(data, candidates, "Time_s", zoom);
}

} // namespace

TEST(XYPlan, KeepsTheDatasetRowOfEachEntryAndFindsItAgain) {
    ChartZoom zoom{"Time_s", true, XLimits{2, 5}};
    const XYPlan plan = plan_xy({"Lon", "Lat", std::nullopt, false}, track_rows(&zoom));
    ASSERT_EQ(plan.rows, (std::vector<std::size_t>{2, 3, 4, 5}));
    EXPECT_EQ(plan.points, 3u);
    EXPECT_EQ(xy_entry_of_row(plan, 4), std::optional<std::size_t>(2));
    EXPECT_EQ(xy_entry_of_row(plan, 1), std::nullopt);
    EXPECT_EQ(xy_entry_of_row(plan, 6), std::nullopt);
}

TEST(XYPlan, TheNearestEntryIsMeasuredInPixelsAndSkipsMissingPoints) {
    const XYPlan plan = plan_xy({"Lon", "Lat", std::nullopt, false}, track_rows());
    struct Case {
        double px, py, x_per_pixel, y_per_pixel, reach;
        std::optional<std::size_t> nearest;
    };
    const Case cases[] = {
        {11.1, 51.0, 1, 1, 5, 1},
        // Row 3 misses Lat: the pointer on its Lon finds a neighbour, the earlier on a tie.
        {13.0, 53.0, 1, 1, 5, 2},
        // One X unit a hundred pixels wide: nearness in X counts a hundred times.
        {11.6, 51.0, 1, 1, 1e9, 1},
        {11.6, 51.0, 0.01, 1, 1e9, 2},
        // Farther than the reach: none.
        {30.0, 70.0, 1, 1, 5, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearest_xy_entry(plan, c.px, c.py, c.x_per_pixel, c.y_per_pixel, c.reach), c.nearest)
            << c.px << " " << c.py;
    EXPECT_EQ(nearest_xy_entry(XYPlan{}, 0, 0, 1, 1, 1e9), std::nullopt);
}

TEST(XYPlan, EqualScalesWidenTheRangeThatNeedsFewerUnitsPerPixel) {
    struct Case {
        XLimits x, y;
        double width, height;
        XLimits want_x, want_y;
    };
    const Case cases[] = {
        // X needs 0.1 a pixel, Y 0.02: Y widens to 0.1 a pixel about its centre.
        {{0, 10}, {4, 6}, 100, 100, {0, 10}, {0, 10}},
        // Y needs more: X widens.
        {{0, 1}, {0, 40}, 200, 100, {-39.5, 40.5}, {0, 40}},
        // Already equal: both stay.
        {{0, 20}, {0, 10}, 200, 100, {0, 20}, {0, 10}},
        // No plot area yet: both as they are.
        {{0, 1}, {0, 40}, 0, 100, {0, 1}, {0, 40}},
    };
    for (const Case& c : cases) {
        const auto [x, y] = equal_scale_ranges(c.x, c.y, c.width, c.height);
        EXPECT_DOUBLE_EQ(x.left, c.want_x.left);
        EXPECT_DOUBLE_EQ(x.right, c.want_x.right);
        EXPECT_DOUBLE_EQ(y.left, c.want_y.left);
        EXPECT_DOUBLE_EQ(y.right, c.want_y.right);
    }
}

TEST(XYPlan, TheRangeThatNeedsMoreUnitsPerPixelStaysExactlyAsItWas) {
    // Worked out again about its centre, it lost its last bit and cut off the
    // track's outermost point.
    const XLimits lat{48.096953760000005, 48.103044239999996};
    for (double height : {300.0, 377.0, 412.0, 555.0, 601.0}) {
        const auto [x, y] = equal_scale_ranges({11.5, 11.5001}, lat, 500, height);
        EXPECT_EQ(y.left, lat.left) << height;
        EXPECT_EQ(y.right, lat.right) << height;
        const auto [x2, y2] = equal_scale_ranges(lat, {11.5, 11.5001}, height, 500);
        EXPECT_EQ(x2.left, lat.left) << height;
        EXPECT_EQ(x2.right, lat.right) << height;
    }
}
