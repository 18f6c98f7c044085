/*
 * Runs the steps of a redraw in the order they feed each other: the filter yields the listed
 * columns, the list yields the selected rows, the rows yield the names, and view and names
 * together yield the plan.
 */
#include "core/chart/FirstRedraw.h"

#include <cassert>

#include "core/timeline/ActiveViewBuilder.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"

namespace veltaro {

FirstRedraw prepare_first_redraw(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                 YListState state, const std::optional<DrawnX>& drawn) {
    assert(data && "a first redraw needs data");
    FirstRedraw first;
    first.x_label = preselected_timeline(candidates);
    first.listed = filter_y_columns(*data, state.search_text, state.numeric_only);
    first.selected_rows = selection_after_load(state.selected, first.listed);
    first.selected = selected_names(first.listed, first.selected_rows);
    // Without a zoom the view cannot fail.
    first.view = get_active_view(data, candidates, first.x_label);
    const bool grows = drawn && !drawn->x.numbers.empty() && view_grows_from(drawn->view, first.view);
    const std::optional<PlotX> grown = grows ? std::optional(grown_plot_x(drawn->x, first.view)) : std::nullopt;
    first.plan = plan_redraw(first.view, first.selected, grown ? &*grown : nullptr);
    // Both moves come last: the filter, the view and the selection above still read `data` and
    // `state`, which are empty or unspecified afterwards.
    first.data = std::move(data);
    first.state = std::move(state);
    return first;
}

} // namespace veltaro
