#pragma once
// What a redraw of the chart draws: the rule shared by the window and the CLI.
#include <memory>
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

// The X plot numbers of a view's rows (day numbers on a date-time axis),
// whether they are ascending and finite, and their finite extent. The numbers
// are shared: drawings of the same rows and X read one copy.
struct PlotX {
    GrowingVector<double> numbers;
    bool ascending = false;
    std::optional<XLimits> full_xlim;
};

struct ChartPlan {
    RedrawOutcome outcome = RedrawOutcome::NoSelection;
    // The curves, in selection order: each selected name that is a numeric column
    // of the view's Dataset. Empty unless the outcome is Curves.
    std::vector<std::string> drawn;
    // The X of the view's rows; filled only for Curves (numbers never null then).
    PlotX x;
    // The view's X axis is a date-time axis.
    bool datetime = false;
};

// The plan of a redraw of `view` (computed without the zoom) with the selected
// Y names in list order. Never fails; the view is only read. `known_x`, when
// given, is the X of a view with the same rows and X (same_rows_and_x): a
// Curves plan shares it instead of computing the plot numbers again.
ChartPlan plan_redraw(const ActiveView& view, const std::vector<std::string>& selected,
                      const PlotX* known_x = nullptr);

// The X of `view` from `before`, the X of a view of its first
// before.numbers.size() rows over the X values it grew from
// (view_grows_from): only the later rows' plot numbers are worked out.
PlotX grown_plot_x(const PlotX& before, const ActiveView& view);

// Whether `view` shows every row of its Dataset over X values that grew from
// those of `before`, which showed every row of its own: `before`'s rows are
// then the first rows of `view`, with the same X.
bool view_grows_from(const ActiveView& before, const ActiveView& view);

// Whether two views hold the same rows over the same X column and mode, of the
// same Dataset or taken from the same shared X values: then their plot numbers
// agree (and, for the same Dataset, the values of every column).
bool same_rows_and_x(const ActiveView& a, const ActiveView& b);

// The catalogue key of the title of an empty chart after `outcome`; empty for Curves.
std::string_view redraw_reason_key(RedrawOutcome outcome);

// The zoom as the range refresh, the tables and the overview read it from a chart
// last drawn over `x_label`: `drawn` says whether that redraw drew curves with
// `full_xlim` as their extent, `visible` is what the chart shows now.
ChartZoom chart_zoom(std::string x_label, bool drawn, const std::optional<XLimits>& full_xlim,
                     const std::optional<XLimits>& visible);

} // namespace veltaro
