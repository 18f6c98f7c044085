#pragma once
// Where the chart's legend goes: the place among the plot area's four corners
// and four edge midpoints where it covers the least of the drawn curves.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/chart/PixelGeometry.h"

namespace veltaro {

enum class LegendSpot { UpperRight, UpperLeft, LowerLeft, LowerRight, CenterRight, CenterLeft, LowerCenter, UpperCenter };

// The spots in the order they are tried; on equal cover the earlier one wins.
inline constexpr std::array<LegendSpot, 8> LEGEND_SPOTS = {
    LegendSpot::UpperRight, LegendSpot::UpperLeft,   LegendSpot::LowerLeft,   LegendSpot::LowerRight,
    LegendSpot::CenterRight, LegendSpot::CenterLeft, LegendSpot::LowerCenter, LegendSpot::UpperCenter};

// The spot's name in words ("upper right", "center left", ...), as a chart written as data names it.
std::string_view legend_spot_name(LegendSpot spot);

// The legend's rectangle of the given size at `spot`, flush with the edges of `area`.
PixelRect legend_rect(LegendSpot spot, const PixelRect& area, double width, double height);

// The spot whose legend rectangle covers the fewest drawn points; a stretch of
// curve that crosses the rectangle between two points counts as one more, so
// sparse curves are not walked through. Each curve is a polyline in pixels in
// drawing order; a non-finite point breaks it. UpperRight when the legend does
// not fit into the area.
LegendSpot best_legend_spot(const PixelRect& area, double width, double height,
                            std::span<const std::vector<PixelPoint>> curves);

} // namespace veltaro
