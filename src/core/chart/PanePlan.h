#pragma once
// What each pane of the chart draws: the rule that turns the chart model and a
// redraw's curves into the curves, colours, axis titles and legend entries of
// every pane, shared by the window and the command line.
#include <cstddef>
#include <string>
#include <vector>

#include "core/chart/ChartModel.h"

namespace veltaro {

struct PaneCurve {
    std::string channel;
    AxisSide side = AxisSide::Left;
    std::string colour;  // #rrggbb
    // The curve's place in the redraw's drawing order (what its colour follows).
    std::size_t series = 0;

    bool operator==(const PaneCurve&) const = default;
};

struct PanePlan {
    // The pane's curves in the redraw's drawing order; the legend lists them so.
    std::vector<PaneCurve> curves;
    std::string left_title;
    // The names of the curves on the right axis in drawing order, joined by
    // ", "; empty when none is there, and then the pane shows no right axis.
    std::string right_title;
    // Only the top pane carries the chart's title and only the lowest one the
    // X axis's tick labels and title: the panes share one X axis.
    bool chart_title = false;
    bool x_axis_labels = false;

    bool operator==(const PanePlan&) const = default;
    // The legend entries: the curves' channel names in order.
    std::vector<std::string> legend() const;
};

// One plan per pane of `model`, top first. `drawn` are the redraw's curves in
// drawing order (ChartPlan::drawn); each goes to the pane that holds it, one
// that no pane holds to the top pane on the left axis. A curve's colour is
// that of its place in `drawn`, whatever its pane, so moving it keeps its
// colour; with one pane this is the one-chart drawing exactly. `left_title` is
// every pane's left axis title. Never fails.
std::vector<PanePlan> plan_panes(const ChartModel& model, const std::vector<std::string>& drawn,
                                 const std::string& left_title);

} // namespace veltaro
