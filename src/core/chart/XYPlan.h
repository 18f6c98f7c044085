#pragma once
// What the XY view draws: one numeric column against another over the rows
// the time panes show, in row order (a GPS track, thrust over throttle),
// coloured by a third column on request.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/ChartModel.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/PlotNumbers.h"

namespace veltaro {

struct XYPlan {
    XYView view;
    // One per row of the view the plan was made over, in row order; NaN where missing.
    std::vector<double> x, y, colour;
    // Rows with a finite X and Y: the points drawn.
    std::size_t points = 0;
    // The padded extents of the drawn points and the extent of their colour
    // values; none without a drawn point (or colour value).
    std::optional<XLimits> x_range, y_range, colour_range;
};

// The name among the XY view's columns that is not a numeric column of
// `source`; none when all are. The XY view draws only when this is none.
std::optional<std::string> xy_missing_column(const XYView& xy, const Dataset& source);

// The XY view over the rows of `rows` (the time panes' visible range), whose
// Dataset holds its columns as numeric ones (xy_missing_column is none).
// Never fails; the view is only read.
XYPlan plan_xy(const XYView& xy, const ActiveView& rows);

} // namespace veltaro
