#pragma once
// The chart as the user arranges it while curves come and go: the model
// (which pane holds each drawn channel, on which side, and the XY view) and
// the pane a newly selected channel joins, the one last clicked. The chart's
// owner draws what it says; a saved layout is read from it and applied to it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/ChartModel.h"

namespace veltaro {

class ChartArrangement {
public:
    const ChartModel& model() const { return model_; }
    // Always a pane of the model.
    std::size_t target_pane() const { return target_pane_; }

    // Pane `pane` was clicked: newly drawn channels join it. A pane the model
    // does not have (a pane being laid out) is ignored.
    void press(std::size_t pane);
    // The model holds exactly the `drawn` channels (follow_drawn_channels into
    // the target pane).
    void follow_drawn(const std::vector<std::string>& drawn);
    // One empty pane, the target at the top: an empty chart or another file.
    // The XY view stays as it is: it is switched on and off on its own.
    void reset_panes();
    // The panes (non-empty) and sides of a saved view; the target goes to the top.
    void arrange(std::vector<Pane> panes);
    // The XY view as it is shown; none while it is off.
    void set_xy(std::optional<XYView> xy) { model_.xy = std::move(xy); }

    // ChartModel's rearrangements; false when nothing changed. The target
    // stays a pane of the model.
    bool move_to_pane(const std::string& channel, std::size_t to);
    bool remove_pane(std::size_t index);
    bool set_axis_side(const std::string& channel, AxisSide side);

private:
    ChartModel model_;
    std::size_t target_pane_ = 0;
};

} // namespace veltaro
