#pragma once
// The chart's second value axis on the right: the curves the user put there
// are drawn against it, with its own ticks, its own fitted range and a title
// made of their names. Without such curves the axis is hidden and the chart is
// exactly the one-axis chart.
#include <string>

#include "core/chart/PanePlan.h"
#include "core/chart/ReadoutSearch.h"

class QCPAxis;
class QCustomPlot;

namespace veltaro::ui {

class CurveSet;

// Draws each curve of `curves` against the side `pane` gives it (the left one
// for a curve the pane does not hold). With curves on the right, the right
// axis shows with the pane's right title, both axes are fitted
// (fit_value_axes), and an axis holding one curve writes its title and
// numbers in that curve's colour; with none, the right axis is hidden, the
// left axis is black and its range is left as it is. The plot keeps owning
// its plottables; the caller repaints.
void place_curves_on_axes(QCustomPlot& plot, const CurveSet& curves, const PanePlan& pane);

// Whether any curve is drawn against the right axis now.
bool right_axis_in_use(const QCustomPlot& plot);

// Fits a value axis to the shown curves drawn against it, with the chart's
// 5 % padding (of its decades on a logarithmic axis, which frames the values
// above zero); an axis whose curves are all hidden fits all of them, and one
// without curves keeps its range.
void fit_value_axis(QCPAxis* axis);
// Both value axes of the plot, each so.
void fit_value_axes(QCustomPlot& plot);

// Where values of the right axis are drawn, in the left axis's units.
ValueMap right_axis_in_left_units(const QCustomPlot& plot);

// The value axis a curve is drawn against: the plot's left or right one.
QCPAxis* value_axis_of(const CurveSet& curves, const std::string& name, QCustomPlot& plot);

} // namespace veltaro::ui
