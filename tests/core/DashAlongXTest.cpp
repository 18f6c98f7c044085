#include "core/chart/DashAlongX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace veltaro;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const std::vector<double> DASH{4, 2};

// The X extent of each stretch the dashes draw.
std::vector<std::pair<double, double>> stretches(const std::vector<LinePoint>& line) {
    std::vector<std::pair<double, double>> out;
    bool open = false;
    for (const LinePoint& p : line) {
        if (std::isnan(p.key)) {
            open = false;
            continue;
        }
        if (!open) out.push_back({p.key, p.key});
        out.back().second = p.key;
        open = true;
    }
    return out;
}

std::vector<LinePoint> steps(double from, double to, double step, double value = 5) {
    std::vector<LinePoint> out;
    for (double x = from; x <= to + 1e-9; x += step) out.push_back({x, value});
    return out;
}

} // namespace

TEST(DashAlongX, APenDashesALineWhosePointsStandAPixelApart) {
    EXPECT_FALSE(dash_dense_line(steps(0, 30, 1.0), DASH));
    EXPECT_FALSE(dash_dense_line({}, DASH));
    EXPECT_TRUE(dash_dense_line(steps(0, 30, 0.5), DASH));
}

TEST(DashAlongX, DashesAndGapsFollowThePatternAlongX) {
    const auto line = dash_dense_line(steps(0, 20, 0.25), DASH);
    ASSERT_TRUE(line);
    const auto got = stretches(*line);
    const std::vector<std::pair<double, double>> expected{{0, 4}, {6, 10}, {12, 16}, {18, 20}};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_DOUBLE_EQ(got[k].first, expected[k].first) << k;
        EXPECT_DOUBLE_EQ(got[k].second, expected[k].second) << k;
    }
}

TEST(DashAlongX, AColumnsZigzagStaysWholeInsideItsDashAndCutsAreOnTheLine) {
    // Up and down in each pixel column, one column a pixel: a band.
    std::vector<LinePoint> band;
    for (int x = 0; x < 12; ++x)
        for (double y : {0.0, 10.0, 0.0, 10.0}) band.push_back({double(x), y});
    const auto line = dash_dense_line(band, DASH);
    ASSERT_TRUE(line);
    const auto got = stretches(*line);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(0.0, 4.0));
    EXPECT_EQ(got[1], std::make_pair(6.0, 10.0));
    // Column 3 is drawn whole, up and down; the dash ends where the step to column 4 reaches it.
    std::size_t in_column_3 = 0;
    for (const LinePoint& p : *line) in_column_3 += p.key == 3.0;
    EXPECT_EQ(in_column_3, 4u);
}

TEST(DashAlongX, ABreakInTheLineStaysABreakAndThePatternGoesOnAcrossIt) {
    std::vector<LinePoint> gapped = steps(0, 3, 0.25);
    gapped.push_back({NaN, NaN});
    for (const LinePoint& p : steps(5, 11, 0.25)) gapped.push_back(p);
    const auto line = dash_dense_line(gapped, DASH);
    ASSERT_TRUE(line);
    const auto got = stretches(*line);
    // The dash of 0..4 ends at the break (3); 4..6 is a gap; the next dash begins at 6.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(0.0, 3.0));
    EXPECT_EQ(got[1], std::make_pair(6.0, 10.0));
    // Nothing is drawn across the break itself.
    for (const LinePoint& p : *line) EXPECT_FALSE(p.key > 3.0 && p.key < 6.0) << p.key;
}
