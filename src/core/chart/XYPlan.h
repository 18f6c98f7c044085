#pragma once
// What the XY view draws: one numeric column against another over the rows
// the time panes show, in row order (a GPS track, thrust over throttle),
// coloured by a third column on request.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/chart/ChartModel.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/PlotNumbers.h"

namespace veltaro {

struct XYPlan {
    XYView view;
    // One per row of the view the plan was made over, in row order; NaN where missing.
    std::vector<double> x, y, colour;
    // The Dataset row of each entry (the view's rows), ascending.
    std::vector<std::size_t> rows;
    // Rows with a finite X and Y: the points drawn.
    std::size_t points = 0;
    // The padded extents of the drawn points and the extent of their colour
    // values; none without a drawn point (or colour value).
    std::optional<XLimits> x_range, y_range, colour_range;
};

// The columns of `source` the XY view can draw (its numeric ones), in its order.
std::vector<std::string> xy_columns(const Dataset& source);

// The name among the XY view's columns that is not a numeric column of
// `source`; none when all are. The XY view draws only when this is none.
std::optional<std::string> xy_missing_column(const XYView& xy, const Dataset& source);

// The XY view over the rows of `rows` (the time panes' visible range), whose
// Dataset holds its columns as numeric ones (xy_missing_column is none).
// Never fails; the view is only read.
XYPlan plan_xy(const XYView& xy, const ActiveView& rows);

// The X and Y ranges that contain `x` and `y` and show both at the same units
// per pixel over a plot area of `width` x `height` pixels: the range that needs
// more units per pixel stays, the other widens about its centre. Without a
// size (either not above 0) the ranges come back as they are.
std::pair<XLimits, XLimits> equal_scale_ranges(const XLimits& x, const XLimits& y, double width, double height);

// The entry of `plan` whose drawn point lies nearest to (px, py), measured in
// pixels: an X unit is `x_per_pixel` wide and a Y unit `y_per_pixel` high
// (both above 0). Only drawn points (finite X and Y) count; the earliest wins
// a tie. None without a drawn point or when the nearest one lies farther than
// `reach` pixels.
std::optional<std::size_t> nearest_xy_entry(const XYPlan& plan, double px, double py, double x_per_pixel,
                                            double y_per_pixel, double reach);

// The entry of `plan` for Dataset row `row`; none when the plan has no such row.
std::optional<std::size_t> xy_entry_of_row(const XYPlan& plan, std::size_t row);

} // namespace veltaro
