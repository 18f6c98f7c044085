#pragma once
// The window's active views of the current data: the builder that makes each
// view (and keeps the X reading between them, so a zoom step only selects
// rows), and the first redraw a load prepared until that redraw has run. The
// chart's redraw, the zoom refresh, the table and the overview all ask it for
// their view; nothing else holds view state.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/FirstRedraw.h"
#include "core/timeline/ActiveViewBuilder.h"

namespace veltaro {

class ActiveViews {
public:
    // The active view of `data` with the X axis `x_text`, under `zoom` when
    // given (try_active_view): none where a zoom limit cannot be written.
    std::optional<ActiveView> view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                   std::string_view x_text, const ChartZoom* zoom = nullptr);
    // Takes back a view no longer needed (ActiveViewBuilder::recycle).
    void recycle(ActiveView&& spent) { builder_.recycle(std::move(spent)); }

    // Keeps what a load prepared of its data (none: nothing prepared).
    void keep_first(std::optional<FirstRedraw> first) { first_ = std::move(first); }
    // The first redraw of `data` (non-null) with the Y list at `state`: the
    // kept one when it was prepared for exactly these, otherwise prepared now
    // (prepare_first_redraw) and kept. Valid until the next call that changes
    // what is kept.
    const FirstRedraw& first_for(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                 YListState state);
    // The kept first redraw when the redraw about to run is that one (the same
    // data, X axis and selected names); none otherwise. Either way nothing is
    // kept afterwards: a prepared redraw serves once.
    std::optional<FirstRedraw> take_first(const std::shared_ptr<const Dataset>& data, std::string_view x_label,
                                          const std::vector<std::string>& selected);
    void forget_first() { first_.reset(); }
    bool has_first() const { return first_.has_value(); }

private:
    ActiveViewBuilder builder_;
    std::optional<FirstRedraw> first_;
};

} // namespace veltaro
