/*
 * Finds and rearranges the curve slots in a chart's panes, editing the model in place. Slots are
 * searched by channel name from the top pane down and the first match wins, so the edits count on
 * a channel having one slot in the whole model. Moving, removing and changing sides check their
 * arguments first and return false with the model untouched.
 */
#include "core/chart/ChartModel.h"

#include <algorithm>
#include <cassert>

namespace veltaro {

namespace {

// The slot of `channel` in a model or a read-only one.
template <typename Model>
auto* find_slot(Model& model, const std::string& channel) {
    for (auto& pane : model.panes)
        for (auto& slot : pane.curves)
            if (slot.channel == channel) return &slot;
    // Both returns must deduce the same pointer type, const for a const model. The operand of
    // decltype is not evaluated, so this needs no pane or curve to exist.
    return static_cast<decltype(&model.panes[0].curves[0])>(nullptr);
}

} // namespace

std::optional<std::size_t> pane_of(const ChartModel& model, const std::string& channel) {
    for (std::size_t p = 0; p < model.panes.size(); ++p)
        for (const CurveSlot& slot : model.panes[p].curves)
            if (slot.channel == channel) return p;
    return std::nullopt;
}

const CurveSlot* slot_of(const ChartModel& model, const std::string& channel) {
    return find_slot(model, channel);
}

void follow_drawn_channels(ChartModel& model, const std::vector<std::string>& drawn, std::size_t target) {
    assert(!model.panes.empty());
    for (Pane& pane : model.panes)
        std::erase_if(pane.curves, [&](const CurveSlot& slot) {
            return std::find(drawn.begin(), drawn.end(), slot.channel) == drawn.end();
        });
    // The assertion above matters here: with no panes, size() - 1 would wrap around. With two
    // panes, a target of 5 becomes 1.
    Pane& joined = model.panes[std::min(target, model.panes.size() - 1)];
    // Each name is looked up after the earlier ones have joined, so a channel listed twice still
    // gets one slot.
    for (const std::string& channel : drawn)
        if (!pane_of(model, channel)) joined.curves.push_back({channel, AxisSide::Left});
}

bool move_to_pane(ChartModel& model, const std::string& channel, std::size_t to) {
    const std::optional<std::size_t> from = pane_of(model, channel);
    const bool known = from.has_value();
    const bool reachable = to <= model.panes.size();
    const bool elsewhere = known && *from != to;
    if (!known || !reachable || !elsewhere) return false;
    // This may reallocate the panes, so the reference to the source curves is taken only
    // afterwards; `from` is an index and stays valid.
    if (to == model.panes.size()) model.panes.emplace_back();
    std::vector<CurveSlot>& source = model.panes[*from].curves;
    auto it = std::find_if(source.begin(), source.end(), [&](const CurveSlot& s) { return s.channel == channel; });
    CurveSlot moved = *it;
    source.erase(it);
    model.panes[to].curves.push_back(std::move(moved));
    return true;
}

bool remove_pane(ChartModel& model, std::size_t index) {
    const bool others_left = model.panes.size() > 1;
    const bool exists = index < model.panes.size();
    if (!others_left || !exists) return false;
    std::vector<CurveSlot> orphans = std::move(model.panes[index].curves);
    model.panes.erase(model.panes.begin() + std::ptrdiff_t(index));
    // Indices are those after the erase: the pane above is still at index - 1, while for index 0
    // the former second pane has moved up to 0.
    std::vector<CurveSlot>& heir = model.panes[index == 0 ? 0 : index - 1].curves;
    // The top pane's curves go first in the pane below, which takes its place.
    heir.insert(index == 0 ? heir.begin() : heir.end(), orphans.begin(), orphans.end());
    return true;
}

bool set_axis_side(ChartModel& model, const std::string& channel, AxisSide side) {
    CurveSlot* slot = find_slot(model, channel);
    if (!slot) return false;
    slot->side = side;
    return true;
}

} // namespace veltaro
