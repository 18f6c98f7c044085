#pragma once
// What a redraw of the chart draws: the rule shared by the window and the CLI.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timeline/ActiveView.h"
#include "core/timeline/PlotNumbers.h"
#include "core/timeline/Zoom.h"

namespace veltaro {

// How a redraw ends. Every outcome but Curves leaves an empty chart whose title
// is the reason (redraw_reason_key).
enum class RedrawOutcome {
    NoSelection,       // no Y column selected
    NoRows,            // the view has no rows
    NothingPlottable,  // none of the selected columns is a numeric column of the view
    Curves,            // at least one curve
};

struct ChartPlan {
    RedrawOutcome outcome = RedrawOutcome::NoSelection;
    // The curves, in selection order: each selected name that is a numeric column
    // of the view's Dataset. Empty unless the outcome is Curves.
    std::vector<std::string> drawn;
    // The X plot numbers of the view's rows (day numbers on a date-time axis),
    // whether they are ascending and finite, and their finite extent; filled
    // only for Curves.
    std::vector<double> shared_x;
    bool ascending = false;
    std::optional<XLimits> full_xlim;
    // The view's X axis is a date-time axis.
    bool datetime = false;
};

// The plan of a redraw of `view` (computed without the zoom) with the selected
// Y names in list order. Never fails; the view is only read.
ChartPlan plan_redraw(const ActiveView& view, const std::vector<std::string>& selected);

// The catalogue key of the title of an empty chart after `outcome`; empty for Curves.
std::string_view redraw_reason_key(RedrawOutcome outcome);

// The zoom as the range refresh, the tables and the overview read it from a chart
// last drawn over `x_label`: `drawn` says whether that redraw drew curves with
// `full_xlim` as their extent, `visible` is what the chart shows now.
ChartZoom chart_zoom(std::string x_label, bool drawn, const std::optional<XLimits>& full_xlim,
                     const std::optional<XLimits>& visible);

} // namespace veltaro
