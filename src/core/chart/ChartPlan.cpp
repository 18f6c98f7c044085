/*
 * Works out what a redraw draws: the selected columns that are numeric and the X numbers they
 * share, or the reason why the chart stays empty. An earlier PlotX can save work: same_rows_and_x
 * tells when it fits as it stands, and view_grows_from when grown_plot_x can extend it with the
 * later rows. Nothing is remembered between calls, so the caller keeps the previous view and its
 * PlotX and makes these checks before handing them in.
 */
#include "core/chart/ChartPlan.h"

#include <algorithm>
#include <cassert>

namespace veltaro {

ChartPlan plan_redraw(const ActiveView& view, const std::vector<std::string>& selected, const PlotX* known_x) {
    ChartPlan plan;
    plan.datetime = view.mode == "datetime";
    // The order of the checks decides which reason is given: without a selection the outcome stays
    // NoSelection, even if the view has no rows either.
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
        // Only the number of rows is compared, in builds with assertions; that the rows and X are
        // the same ones is up to the caller.
        assert(known_x->numbers.size() == view.size() && "known X belongs to rows like these");
        plan.x = *known_x;
        return plan;
    }
    GrowingVector<double> numbers(series_to_plot_numbers(view.timeline, view.mode));
    // The flag and the extent are read before the numbers are moved into the plan.
    plan.x.ascending = is_ascending_finite(numbers);
    plan.x.full_xlim = finite_extent(numbers);
    plan.x.numbers = std::move(numbers);
    return plan;
}

PlotX grown_plot_x(const PlotX& before, const ActiveView& view) {
    const std::size_t earlier = before.numbers.size();
    assert(earlier <= view.size() && "the X grew from fewer rows");
    const std::vector<double> later =
        series_to_plot_numbers(view.timeline.slice(earlier, view.size() - earlier), view.mode);
    PlotX out;
    // Ascending and finite as a whole when both parts are and the later starts at the end of the earlier.
    const bool joins_on = earlier == 0 || later.empty() || later.front() >= before.numbers.back();
    out.ascending = (earlier == 0 || before.ascending) && is_ascending_finite(later) && joins_on;
    out.full_xlim = before.full_xlim;
    // Later rows without a finite X leave the extent as it was. Otherwise it only widens: [2, 5]
    // joined by [4, 9] gives [2, 9].
    if (std::optional<XLimits> added = finite_extent(later)) {
        if (!out.full_xlim) out.full_xlim = added;
        out.full_xlim->left = std::min(out.full_xlim->left, added->left);
        out.full_xlim->right = std::max(out.full_xlim->right, added->right);
    }
    out.numbers = before.numbers.appended(later);
    return out;
}

bool view_grows_from(const ActiveView& before, const ActiveView& view) {
    const auto every_row = [](const ActiveView& v) {
        // The size is compared as well as the range text, so a full-range view holding fewer rows
        // than its Dataset does not pass.
        return v.source && v.range_text == FULL_RANGE_TOKEN && v.size() == v.source->row_count();
    };
    return every_row(before) && every_row(view) && before.mode == view.mode && before.x_label == view.x_label &&
           before.x_values && view.x_values && view.x_values->extends(*before.x_values);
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
    // Reached only by a value that is no enumerator. Leaving out a default label lets compilers
    // warn when a new outcome has no case.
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
