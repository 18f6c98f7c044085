/*
 * Holds what the chart's views share between calls: one prepared redraw, what was last drawn over,
 * and the callbacks that follow the view. first_for reads or refills the prepared redraw, and
 * take_first empties it whatever the outcome. note_drawn_over records the label that zoom() later
 * hands to chart_zoom.
 */
#include "core/chart/ActiveViews.h"

#include <algorithm>
#include <cassert>

#include "core/chart/ChartPlan.h"

namespace veltaro {

std::optional<ActiveView> ActiveViews::view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                            std::string_view x_text, const ChartZoom* zoom) {
    return builder_.try_build(std::move(data), candidates, x_text, zoom);
}

const FirstRedraw& ActiveViews::first_for(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                          YListState state) {
    assert(data && "a first redraw is of data");
    // Data is compared by pointer: an equal dataset in another object does not fit.
    const bool kept_fits = first_ && first_->data == data && first_->state == state;
    if (!kept_fits) first_ = prepare_first_redraw(std::move(data), candidates, std::move(state));
    return *first_;
}

std::optional<FirstRedraw> ActiveViews::take_first(const std::shared_ptr<const Dataset>& data, std::string_view x_label,
                                                   const std::vector<std::string>& selected) {
    std::optional<FirstRedraw> first = std::move(first_);
    // Moving from an optional leaves it engaged, so without the reset has_first() would still say
    // true.
    first_.reset();
    const bool same_redraw = first && first->data == data && first->x_label == x_label && first->selected == selected;
    if (!same_redraw) return std::nullopt;
    return first;
}

void ActiveViews::note_drawn_over(std::string x_label, std::optional<bool> datetime) {
    drawn_x_label_ = std::move(x_label);
    if (datetime) drawn_datetime_ = *datetime;
}

ChartZoom ActiveViews::zoom(bool chart_drawn, const std::optional<XLimits>& full_xlim, const XLimits& visible) const {
    return chart_zoom(drawn_x_label_, chart_drawn, full_xlim, visible);
}

void ActiveViews::add_follower(ViewFollower which, FollowerUpdate update) {
    // Calling an empty std::function throws, so it is refused here rather than in show_zoomed.
    assert(update);
    assert(std::none_of(followers_.begin(), followers_.end(), [&](const auto& f) { return f.first == which; }) &&
           "one update per follower");
    followers_.emplace_back(which, std::move(update));
}

void ActiveViews::show_zoomed(const std::optional<ActiveView>& zoomed, std::initializer_list<ViewFollower> which) const {
    // The outer loop runs over the request, so the caller's order decides, not the order of
    // registration.
    for (ViewFollower wanted : which)
        for (const auto& [follower, update] : followers_)
            if (follower == wanted) update(zoomed);
}

} // namespace veltaro
