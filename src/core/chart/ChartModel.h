#pragma once
// What the chart is made of, as the user arranged it: panes stacked over one
// shared X axis, each an ordered list of curve slots (a channel and the value
// axis it is drawn against), and an optional XY view. It holds names and
// choices only, never data or widgets, so the window, the command line and a
// saved layout describe a chart alike. One pane without an XY view is the
// plain chart.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace veltaro {

enum class AxisSide { Left, Right };

struct CurveSlot {
    std::string channel;
    AxisSide side = AxisSide::Left;

    bool operator==(const CurveSlot&) const = default;
};

struct Pane {
    std::vector<CurveSlot> curves;

    bool operator==(const Pane&) const = default;
};

// One numeric column against another in row order, coloured by a third on request.
struct XYView {
    std::string x, y;
    std::optional<std::string> colour;
    // Both axes show the same units per pixel (coordinates, metres).
    bool equal_scales = false;

    bool operator==(const XYView&) const = default;
};

struct ChartModel {
    // Never empty: pane 0 is the top one.
    std::vector<Pane> panes = {Pane{}};
    std::optional<XYView> xy;

    bool operator==(const ChartModel&) const = default;
};

// The pane holding `channel`; none when no pane does.
std::optional<std::size_t> pane_of(const ChartModel& model, const std::string& channel);
// The slot of `channel`; null when no pane holds it. Valid until the model changes.
const CurveSlot* slot_of(const ChartModel& model, const std::string& channel);

// Makes the model hold exactly the `drawn` channels: a channel no longer drawn
// leaves its pane (which stays, empty or not), a newly drawn one joins
// `target` (the last pane when `target` is past it) on the left axis. The
// others keep their pane, side and place. Panes are kept as they are.
void follow_drawn_channels(ChartModel& model, const std::vector<std::string>& drawn, std::size_t target);

// Moves `channel` to the end of pane `to` on the same side, or into a new
// pane below the others when `to` is the pane count. False (nothing changed)
// when no pane holds it, `to` is past the new-pane index, or it is already there.
bool move_to_pane(ChartModel& model, const std::string& channel, std::size_t to);

// Removes pane `index` and gives its curves (in their order, on their sides)
// to the pane above; the top pane gives them to the one below, which becomes
// the top. False when it is the only pane or there is no such pane.
bool remove_pane(ChartModel& model, std::size_t index);

// Draws `channel` against `side`; false when no pane holds it.
bool set_axis_side(ChartModel& model, const std::string& channel, AxisSide side);

} // namespace veltaro
