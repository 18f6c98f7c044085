/*
 * Works out which parts of a saved view apply to the data at hand. One part gathers the derived
 * channels a chart needs, inputs included; another fits a layout's X choice, panes and XY view to
 * the names a file has and records what is missing; the rest match run alignments to runs by
 * label. The functions share no state and leave their arguments unchanged, and names are compared
 * exactly.
 */
#include "core/layout/Layout.h"

#include <algorithm>
#include <cassert>
#include <variant>

#include "core/channels/ChannelExpression.h"

namespace veltaro {

namespace {

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void note_missing(std::vector<std::string>& missing, const std::string& name) {
    if (!has(missing, name)) missing.push_back(name);
}

} // namespace

std::vector<ChannelDefinition> channels_drawn(const ChartModel& chart,
                                              const std::vector<ChannelDefinition>& definitions) {
    std::vector<std::string> wanted;
    for (const Pane& pane : chart.panes)
        for (const CurveSlot& slot : pane.curves) wanted.push_back(slot.channel);
    if (chart.xy) {
        wanted.push_back(chart.xy->x);
        wanted.push_back(chart.xy->y);
        if (chart.xy->colour) wanted.push_back(*chart.xy->colour);
    }
    // From the last definition back: one that is wanted wants its inputs too.
    std::vector<bool> taken(definitions.size(), false);
    // With definitions a, then b reading a, and a chart drawing b, the walk takes b, adds a to
    // wanted and then meets a. Walking forwards would pass a before anything asked for it.
    for (std::size_t i = definitions.size(); i-- > 0;) {
        if (!has(wanted, definitions[i].name)) continue;
        taken[i] = true;
        // A definition whose expression does not parse is still taken; it just adds no inputs.
        const auto parsed = parse_channel(definitions[i].expression);
        if (const ChannelExpression* e = std::get_if<ChannelExpression>(&parsed))
            wanted.insert(wanted.end(), e->inputs().begin(), e->inputs().end());
    }
    std::vector<ChannelDefinition> out;
    for (std::size_t i = 0; i < definitions.size(); ++i)
        if (taken[i]) out.push_back(definitions[i]);
    return out;
}

LayoutFit fit_layout(const Layout& layout, const std::vector<std::string>& x_labels,
                     const std::vector<std::string>& names) {
    LayoutFit fit;
    if (!layout.x.empty()) {
        fit.x_missing = !has(x_labels, layout.x);
        if (!fit.x_missing) fit.x = layout.x;
    }
    fit.chart.panes.clear();
    for (const Pane& pane : layout.chart.panes) {
        Pane kept;
        for (const CurveSlot& slot : pane.curves) {
            const bool present = has(names, slot.channel);
            // A name in two slots is drawn once, in the first.
            const bool first = !has(fit.selected, slot.channel);
            // A missing name is noted before the slot is skipped. With panes [A, B] and [A, C] and
            // a file holding A and C, B is listed as missing, the panes become [A] and [C], and
            // selected is A, C.
            if (!present) note_missing(fit.missing, slot.channel);
            if (!present || !first) continue;
            kept.curves.push_back(slot);
            fit.selected.push_back(slot.channel);
        }
        if (!kept.curves.empty()) fit.chart.panes.push_back(std::move(kept));
    }
    if (fit.chart.panes.empty()) fit.chart.panes.push_back(Pane{});
    if (layout.chart.xy) {
        const XYView& xy = *layout.chart.xy;
        bool complete = true;
        // The loop goes on after a miss so that each absent XY column is listed; one miss drops
        // the whole view, colour included.
        for (const std::string* name : {&xy.x, &xy.y, xy.colour ? &*xy.colour : nullptr}) {
            if (!name || has(names, *name)) continue;
            note_missing(fit.missing, *name);
            complete = false;
        }
        if (complete) fit.chart.xy = xy;
    }
    assert(!fit.chart.panes.empty());
    return fit;
}

std::optional<RunAlignment> alignment_for_run(const Layout& layout, const std::string& label) {
    // If a label occurs twice, its first entry wins.
    for (const RunLayout& r : layout.runs)
        if (r.run == label) return r.alignment;
    return layout.alignment;
}

std::vector<std::string> runs_not_open(const Layout& layout, const std::vector<std::string>& open) {
    std::vector<std::string> out;
    for (const RunLayout& r : layout.runs)
        if (!has(open, r.run)) out.push_back(r.run);
    return out;
}

} // namespace veltaro
