#include "core/chart/ActiveViews.h"

#include <cassert>

namespace veltaro {

std::optional<ActiveView> ActiveViews::view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                            std::string_view x_text, const ChartZoom* zoom) {
    return builder_.try_build(std::move(data), candidates, x_text, zoom);
}

const FirstRedraw& ActiveViews::first_for(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                          YListState state) {
    assert(data && "a first redraw is of data");
    const bool kept_fits = first_ && first_->data == data && first_->state == state;
    if (!kept_fits) first_ = prepare_first_redraw(std::move(data), candidates, std::move(state));
    return *first_;
}

std::optional<FirstRedraw> ActiveViews::take_first(const std::shared_ptr<const Dataset>& data, std::string_view x_label,
                                                   const std::vector<std::string>& selected) {
    std::optional<FirstRedraw> first = std::move(first_);
    first_.reset();
    const bool same_redraw = first && first->data == data && first->x_label == x_label && first->selected == selected;
    if (!same_redraw) return std::nullopt;
    return first;
}

} // namespace veltaro
