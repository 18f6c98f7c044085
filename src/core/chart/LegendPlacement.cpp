/*
 * Lays the legend's rectangle at each spot in turn, counts what it would hide of the curves and
 * keeps the spot with the lowest count. Points inside the rectangle count, and so do segments that
 * pass through it with both ends outside. Every spot walks all the curves afresh, so the cost
 * grows with the number of points.
 */
#include "core/chart/LegendPlacement.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace veltaro {

namespace {

bool finite(PixelPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether the segment a-b passes through the rectangle (Liang-Barsky clipping).
bool segment_crosses(PixelPoint a, PixelPoint b, const PixelRect& r) {
    // The segment is a + t * (b - a); [t0, t1] is the stretch of t still inside the edges handled
    // so far.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Per edge (left, right, top, bottom), the point at t lies on the inner side when p * t <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.right() - a.x, a.y - r.top, r.bottom() - a.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to the edge is either wholly outside it or not limited by it; this
        // also keeps a zero out of the division below.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        // From (0, 5) to (10, 5) against x 4 to 6 and y 0 to 10, the left edge raises t0 to 0.4
        // and the right one lowers t1 to 0.6, so the segment crosses.
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Points inside the rectangle plus the segments that cross it without an end inside.
long cover(const PixelRect& r, std::span<const std::vector<PixelPoint>> curves) {
    long count = 0;
    for (const std::vector<PixelPoint>& curve : curves) {
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const PixelPoint p = curve[i];
            if (!finite(p)) continue;
            const bool inside = r.contains(p);
            count += inside;
            if (i == 0 || !finite(curve[i - 1])) continue;
            // A segment with an end inside is left out, as that end already counts as a point.
            const bool passes_through = !inside && !r.contains(curve[i - 1]) && segment_crosses(curve[i - 1], p, r);
            count += passes_through;
        }
    }
    return count;
}

} // namespace

std::string_view legend_spot_name(LegendSpot spot) {
    switch (spot) {
    case LegendSpot::UpperRight: return "upper right";
    case LegendSpot::UpperLeft: return "upper left";
    case LegendSpot::LowerLeft: return "lower left";
    case LegendSpot::LowerRight: return "lower right";
    case LegendSpot::CenterRight: return "center right";
    case LegendSpot::CenterLeft: return "center left";
    case LegendSpot::LowerCenter: return "lower center";
    case LegendSpot::UpperCenter: return "upper center";
    }
    return "upper right";
}

PixelRect legend_rect(LegendSpot spot, const PixelRect& area, double width, double height) {
    const double left = area.left, right = area.right() - width, middle_x = area.left + (area.width - width) / 2;
    const double top = area.top, bottom = area.bottom() - height, middle_y = area.top + (area.height - height) / 2;
    switch (spot) {
    case LegendSpot::UpperRight: return {right, top, width, height};
    case LegendSpot::UpperLeft: return {left, top, width, height};
    case LegendSpot::LowerLeft: return {left, bottom, width, height};
    case LegendSpot::LowerRight: return {right, bottom, width, height};
    case LegendSpot::CenterRight: return {right, middle_y, width, height};
    case LegendSpot::CenterLeft: return {left, middle_y, width, height};
    case LegendSpot::LowerCenter: return {middle_x, bottom, width, height};
    case LegendSpot::UpperCenter: return {middle_x, top, width, height};
    }
    assert(false && "every spot has a rectangle");
    return {right, top, width, height};
}

LegendSpot best_legend_spot(const PixelRect& area, double width, double height,
                            std::span<const std::vector<PixelPoint>> curves) {
    // A NaN size fails these comparisons too and ends in the first spot.
    const bool fits = width > 0 && height > 0 && width <= area.width && height <= area.height;
    if (!fits) return LEGEND_SPOTS.front();
    LegendSpot best = LEGEND_SPOTS.front();
    // A count is never negative, so -1 marks that no spot has been measured yet.
    long best_cover = -1;
    for (LegendSpot spot : LEGEND_SPOTS) {
        long c = cover(legend_rect(spot, area, width, height), curves);
        if (best_cover < 0 || c < best_cover) {
            best = spot;
            best_cover = c;
        }
    }
    return best;
}

} // namespace veltaro
