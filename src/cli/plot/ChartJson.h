#pragma once
// The chart as data instead of pixels: what each pane and the XY view show,
// read from the very plots a picture would be drawn from, so a script can
// check a chart without reading pixels.
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/chart/PanePlan.h"
#include "core/chart/XYPlan.h"
#include "core/timeline/ActiveView.h"
#include "ui/chart/ChartPlot.h"

namespace veltaro::cli {

// Per pane (top first) the x range, the left and right axis ranges and
// titles (right: null while the pane has no curve there), the curves with
// their column, axis, colour and points drawn, and the legend corner (null
// without a legend); the XY view likewise, null without one. `plans` are the
// panes' plans (empty for an empty chart); `view` the drawn rows.
nlohmann::ordered_json chart_json(const std::vector<std::unique_ptr<ui::ChartPlot>>& panes,
                                  const std::vector<PanePlan>& plans, const ui::ChartPlot* xy,
                                  const std::optional<XYPlan>& xy_plan, const ActiveView& view);

} // namespace veltaro::cli
