#include "core/chart/ChartPlan.h"

#include <cassert>

namespace veltaro {

ChartPlan plan_redraw(const ActiveView& view, const std::vector<std::string>& selected, const PlotX* known_x) {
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
    if (known_x) {
        assert(known_x->numbers && known_x->numbers->size() == view.size() && "known X belongs to rows like these");
        plan.x = *known_x;
        return plan;
    }
    auto numbers = std::make_shared<const std::vector<double>>(series_to_plot_numbers(view.timeline, view.mode));
    plan.x.ascending = is_ascending_finite(*numbers);
    plan.x.full_xlim = finite_extent(*numbers);
    plan.x.numbers = std::move(numbers);
    return plan;
}

bool same_rows_and_x(const ActiveView& a, const ActiveView& b) {
    // Other Datasets read the same X when their views were taken from the same X values.
    const bool same_values = a.source == b.source || (a.x_values && a.x_values == b.x_values);
    return same_values && a.mode == b.mode && a.x_label == b.x_label && a.rows == b.rows;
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
