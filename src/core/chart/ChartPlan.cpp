#include "core/chart/ChartPlan.h"

#include <cassert>

namespace veltaro {

ChartPlan plan_redraw(const ActiveView& view, const std::vector<std::string>& selected) {
    ChartPlan plan;
    plan.datetime = view.mode == "datetime";
    if (selected.empty()) return plan;
    if (view.empty()) {
        plan.outcome = RedrawOutcome::NoRows;
        return plan;
    }
    assert(view.source && "a view with rows has a Dataset");
    for (const std::string& name : selected) {
        const Column* column = view.source->find(name);
        const bool plottable = column && column->is_numeric();
        if (plottable) plan.drawn.push_back(name);
    }
    if (plan.drawn.empty()) {
        plan.outcome = RedrawOutcome::NothingPlottable;
        return plan;
    }
    plan.outcome = RedrawOutcome::Curves;
    plan.shared_x = series_to_plot_numbers(view.timeline, view.mode);
    plan.ascending = is_ascending_finite(plan.shared_x);
    plan.full_xlim = finite_extent(plan.shared_x);
    return plan;
}

std::string_view redraw_reason_key(RedrawOutcome outcome) {
    switch (outcome) {
    case RedrawOutcome::NoSelection: return "plot_reason_no_y";
    case RedrawOutcome::NoRows: return "plot_reason_no_visible_data";
    case RedrawOutcome::NothingPlottable: return "plot_reason_no_plottable";
    case RedrawOutcome::Curves: return {};
    }
    return {};
}

ChartZoom chart_zoom(std::string x_label, bool drawn, const std::optional<XLimits>& full_xlim,
                     const std::optional<XLimits>& visible) {
    ChartZoom zoom;
    zoom.last_plot_x_label = std::move(x_label);
    zoom.chart_drawn = drawn;
    zoom.bounds = get_plot_zoom_bounds(drawn, full_xlim, visible);
    return zoom;
}

} // namespace veltaro
