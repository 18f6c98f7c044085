#pragma once
// The chart as data instead of pixels: what each pane and the XY view show,
// read from the very plots a picture would be drawn from, so a script can
// check a chart without reading pixels.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/chart/PanePlan.h"
#include "core/chart/RunAlignment.h"
#include "core/chart/XYPlan.h"
#include "core/timeline/ActiveView.h"
#include "ui/chart/ChartPlot.h"

namespace veltaro::cli {

// A comparison run as the data of a chart names it.
struct RunEntry {
    std::string label, file;
    RunAlignment alignment;
    double offset_seconds = 0.0;
    std::vector<std::string> lacking;  // the drawn channels it has no numbers for
};

// Per pane (top first) the x range, the left and right axis ranges and
// titles (right: null while the pane has no curve there), the curves with
// their column, axis, colour and points drawn, and the legend corner (null
// without a legend); the XY view likewise, null without one. `plans` are the
// panes' plans (empty for an empty chart); `view` the drawn rows. With
// comparison `runs`, a list of them (label, file, alignment, offset, lacking
// channels) follows the panes, and each run's curve names its run, its dash
// pattern and its legend text; without, neither is written.
nlohmann::ordered_json chart_json(const std::vector<std::unique_ptr<ui::ChartPlot>>& panes,
                                  const std::vector<PanePlan>& plans, const ui::ChartPlot* xy,
                                  const std::optional<XYPlan>& xy_plan, const ActiveView& view,
                                  const std::vector<RunEntry>& runs = {});

} // namespace veltaro::cli
