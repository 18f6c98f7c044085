/*
 * Applies the user's rearrangements to the chart model and keeps target_pane_ a valid index into
 * its panes. Calls that replace the panes set the target back to 0; removing a pane clamps it.
 */
#include "core/chart/ChartArrangement.h"

#include <algorithm>
#include <cassert>

namespace veltaro {

void ChartArrangement::press(std::size_t pane) {
    if (pane < model_.panes.size()) target_pane_ = pane;
}

void ChartArrangement::follow_drawn(const std::vector<std::string>& drawn) {
    follow_drawn_channels(model_, drawn, target_pane_);
}

void ChartArrangement::reset_panes() {
    model_.panes = {Pane{}};
    target_pane_ = 0;
}

void ChartArrangement::arrange(std::vector<Pane> panes) {
    assert(!panes.empty());
    model_.panes = std::move(panes);
    target_pane_ = 0;
}

bool ChartArrangement::move_to_pane(const std::string& channel, std::size_t to) {
    // The qualified name reaches the free function; unqualified, the member would hide it.
    return veltaro::move_to_pane(model_, channel, to);
}

bool ChartArrangement::remove_pane(std::size_t index) {
    if (!veltaro::remove_pane(model_, index)) return false;
    // With three panes and target 2, removing one leaves 1 as the last valid index.
    target_pane_ = std::min(target_pane_, model_.panes.size() - 1);
    return true;
}

bool ChartArrangement::set_axis_side(const std::string& channel, AxisSide side) {
    return veltaro::set_axis_side(model_, channel, side);
}

} // namespace veltaro
