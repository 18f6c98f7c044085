#pragma once
// The panes of a chart drawn into plots stacked over one shared X axis: the
// one drawing of a redraw's pane plans, for the window and `veltaro-cli plot`
// alike. The plots' areas line up (the same left and right margins whatever
// their tick texts), only the top one carries the title and only the lowest
// one the X axis's tick labels and title. One pane is the one-chart drawing.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/chart/ChartPlan.h"
#include "core/chart/LegendPlacement.h"
#include "core/chart/PanePlan.h"
#include "core/timeline/ActiveView.h"
#include "ui/chart/ChartPlot.h"

class QCPMarginGroup;

namespace veltaro::ui {

struct StackDrawn {
    std::vector<CurveSet> curves;      // per pane
    std::vector<CurveSet> run_curves;  // per pane: the comparison runs' curves
    QCPRange home_x;
};

// Draws `panes[k]` into `plots[k]` (as many plots as panes) over `view`
// (ChartPlot::draw, then the axis sides of the pane), all at the X range
// `kept_x` or else the home range. `group` (owned by the caller, outliving
// the plots' use of it) makes their plot areas share left and right margins;
// null for a single plot. The plots own their plottables; the caller repaints.
// `runs` are the comparison runs the plans name (run k is runs[k - 1]): the
// data of their curves are read (or taken over from their caches) once for
// all panes.
StackDrawn draw_panes(std::span<ChartPlot* const> plots, QCPMarginGroup* group, const ActiveView& view,
                      const ChartPlan& plan, const std::vector<PanePlan>& panes, const ChartLabels& labels,
                      const std::map<std::string, bool>& previous, const std::optional<QCPRange>& kept_x,
                      std::span<RunDrawing> runs = {});

// The corner or edge the plot's legend was placed at; none without a shown legend.
std::optional<LegendSpot> placed_legend_spot(const QCustomPlot& plot);

} // namespace veltaro::ui
