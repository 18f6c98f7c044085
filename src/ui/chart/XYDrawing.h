#pragma once
// The XY view drawn into a plot: the plan's points joined in row order, in
// one colour or, with a colour column, each stretch in the colour its first
// row's value takes on a colour scale shown beside the plot.
#include <QString>

#include "core/chart/XYPlan.h"
#include "ui/chart/ChartPlot.h"

namespace veltaro::ui {

// Replaces what `plot` shows by the XY view of `plan`, titled `title`, both
// axes fitted to the drawn points (fit_xy_ranges). In one colour the track is
// a row-order curve (a paint walks a few points per pixel column, not every
// row); coloured, it is a ColourTrack (an image of its stretches, made once
// per layout). The plot owns what it draws; the caller repaints.
void draw_xy(ChartPlot& plot, const XYPlan& plan, const QString& title);

// Sets both axes to the plan's ranges; with equal scales on, widened so that
// both show the same units per pixel over the plot area as last laid out.
// Without a drawn point the axes stay as they are.
void fit_xy_ranges(ChartPlot& plot, const XYPlan& plan);

// The number of points of `curve` (a graph or a curve) inside the key range with a finite value.
std::size_t points_in_range(const QCPAbstractPlottable& curve, const QCPRange& keys);

} // namespace veltaro::ui
