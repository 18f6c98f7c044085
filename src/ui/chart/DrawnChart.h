#pragma once
// What the chart's last redraw drew: its curves (all of them in drawing order,
// and those of each pane), the X of its rows and the pane plans. The chart's
// owner writes it whole at each redraw; the pointer and the exports read it.
// An empty chart holds nothing.
#include <optional>
#include <vector>

#include "core/chart/ChartPlan.h"
#include "core/chart/PanePlan.h"
#include "core/chart/ReadoutSearch.h"
#include "core/timeline/ActiveView.h"
#include "ui/chart/CurveSet.h"

namespace veltaro::ui {

struct DrawnChart {
    CurveSet curves;
    // The X of the drawn rows; no numbers without curves.
    PlotX x;
    // Whether that X is drawn on a date-time axis.
    bool datetime = false;
    std::optional<ActiveView> view;
    std::vector<PanePlan> panes;
    // The curves of each pane, top first; `curves` holds them all.
    std::vector<CurveSet> pane_curves;

    bool empty() const { return curves.empty() || !view || !x.numbers; }
    SharedX shared_x() const {
        return x.numbers ? SharedX{*x.numbers, x.ascending} : SharedX{};
    }
};

} // namespace veltaro::ui
