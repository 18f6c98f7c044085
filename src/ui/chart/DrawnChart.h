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
#include "core/chart/RunReadout.h"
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

    // The comparison runs' curves (named run_curve_name): of each pane, and
    // all of them; and each run's X on the chart (run k's at run_x[k - 1]).
    std::vector<CurveSet> pane_run_curves;
    CurveSet run_curves;
    std::vector<PlotX> run_x;

    bool empty() const { return curves.empty() || !view || x.numbers.empty(); }
    // Each run's shown and hidden curves of pane `pane` (of every pane when
    // none) as the searches see them, and the channel of each; valid while
    // this drawing is unchanged. Runs without such curves are left out.
    struct RunsPlotted {
        std::vector<PlottedRun> runs;
        std::vector<std::vector<std::string>> channels;
    };
    RunsPlotted plotted_runs(std::optional<std::size_t> pane) const;
    // The curve of `name` among the current file's and the runs' curves.
    const DrawnCurve* any_curve(std::string_view name) const {
        const DrawnCurve* c = curves.find(name);
        return c ? c : run_curves.find(name);
    }
    SharedX shared_x() const {
        return !x.numbers.empty() ? SharedX{x.numbers, x.ascending} : SharedX{};
    }
};

} // namespace veltaro::ui
