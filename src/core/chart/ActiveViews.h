#pragma once
// The window's active views of the current data: the builder that makes each
// view (and keeps the X reading between them, so a zoom step only selects
// rows), the first redraw a load prepared until that redraw has run, what the
// chart last drew over (its X label and whether that axis is a date-time
// axis) and the active range it shows. The chart's redraw, the zoom refresh,
// the table, the overview and the XY view all ask it for their view; the
// table, the overview and the XY view follow the views it is shown. Nothing
// else holds view state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Constants.h"
#include "core/chart/FirstRedraw.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/Zoom.h"

namespace veltaro {

// What follows the active view with the zoom, each showing its own part of it.
enum class ViewFollower { Table, Overview, XYView };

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

    // ---- what the chart drew over ----
    // A redraw got past the view over `x_label`; `datetime`, when the redraw
    // found rows, says whether their X is drawn on a date-time axis (otherwise
    // what was known stays).
    void note_drawn_over(std::string x_label, std::optional<bool> datetime);
    // The X label of the last redraw that got past its view; empty before one
    // and after forget_zoom.
    const std::string& drawn_x_label() const { return drawn_x_label_; }
    // Whether the last redraw that found rows had a date-time X axis.
    bool drawn_datetime() const { return drawn_datetime_; }
    // The next drawing starts at the whole extent of its data even over the
    // same X label: what the user zoomed to belonged to other data.
    void forget_zoom() { drawn_x_label_.clear(); }
    // The zoom as the active range, the table and the overview read it: the
    // chart shows `visible` and, when `chart_drawn`, has curves whose extent is
    // `full_xlim` (chart_zoom over drawn_x_label()).
    ChartZoom zoom(bool chart_drawn, const std::optional<XLimits>& full_xlim, const XLimits& visible) const;

    // ---- the active range ----
    // The description of the range shown above the chart (FULL_RANGE_TOKEN or
    // the range text of a view), as a value: the label writes it in the
    // language of the moment.
    const std::string& active_range() const { return active_range_; }
    void set_active_range(std::string description) { active_range_ = std::move(description); }

    // ---- who follows the views ----
    using FollowerUpdate = std::function<void(const std::optional<ActiveView>& zoomed)>;
    // `update` shows `which`'s part of each view handed to show_zoomed; one per follower.
    void add_follower(ViewFollower which, FollowerUpdate update);
    // Hands `zoomed` (the active view with the zoom; none when a zoom limit
    // cannot be written) to the followers in `which`, in the order given.
    // A follower that was never added is skipped.
    void show_zoomed(const std::optional<ActiveView>& zoomed, std::initializer_list<ViewFollower> which) const;

private:
    ActiveViewBuilder builder_;
    std::optional<FirstRedraw> first_;
    std::string drawn_x_label_;
    bool drawn_datetime_ = false;
    std::string active_range_ = std::string(FULL_RANGE_TOKEN);
    std::vector<std::pair<ViewFollower, FollowerUpdate>> followers_;
};

} // namespace veltaro
