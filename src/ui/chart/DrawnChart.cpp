/*
 * Regroups the flat set of run curves by run, pairing each run's curves with its X. A pane index
 * out of range throws from at().
 */
#include "ui/chart/DrawnChart.h"

#include <cassert>

namespace veltaro::ui {

DrawnChart::RunsPlotted DrawnChart::plotted_runs(std::optional<std::size_t> pane) const {
    RunsPlotted out;
    const CurveSet& set = pane ? pane_run_curves.at(*pane) : run_curves;
    for (std::size_t r = 0; r < run_x.size(); ++r) {
        PlottedRun run;
        std::vector<std::string> channels;
        for (const DrawnCurve& c : set) {
            // Curves count runs from 1, as 0 is the current file: r = 0 collects run 1.
            if (c.run != r + 1) continue;
            run.curves.push_back({c.name, c.visible(), c.values});
            channels.push_back(c.channel);
        }
        if (run.curves.empty() || !run_x[r].numbers) continue;
        run.x = SharedX{*run_x[r].numbers, run_x[r].ascending};
        // Pushed together, so runs[i] and channels[i] stay the same run after skips.
        out.runs.push_back(std::move(run));
        out.channels.push_back(std::move(channels));
    }
    return out;
}

} // namespace veltaro::ui
