/*
 * Builds the pane plans in two passes. The first walks the drawn names in order and appends each
 * curve to its pane, followed by the same channel of each run that has it; the second derives the
 * axis titles from the curves gathered. Curves number the runs from 1 and keep 0 for the current
 * file, and the dash, the legend text and the channel lookup all rely on that.
 */
#include "core/chart/PanePlan.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "core/chart/CurveColours.h"
#include "core/chart/Run.h"

namespace veltaro {

namespace {

constexpr std::array<LineDash, 4> RUN_DASHES = {LineDash::Dash, LineDash::Dot, LineDash::DashDot,
                                                LineDash::DashDotDot};

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Run 0 is split off first because run - 1 would wrap round on an unsigned number. Run 4 takes the
// last pattern and run 5 the first again, as (5 - 1) % 4 is 0.
LineDash run_dash(std::size_t run) { return run == 0 ? LineDash::Solid : RUN_DASHES[(run - 1) % RUN_DASHES.size()]; }

std::string_view line_dash_name(LineDash dash) {
    switch (dash) {
    case LineDash::Solid: return "solid";
    case LineDash::Dash: return "dash";
    case LineDash::Dot: return "dot";
    case LineDash::DashDot: return "dashdot";
    case LineDash::DashDotDot: return "dashdotdot";
    }
    return {};
}

std::string PaneCurve::legend_text() const {
    if (run == 0) return channel;
    return run_label + ": " + channel + " (" + offset_text(offset_seconds) + ")";
}

std::vector<std::string> PanePlan::legend() const {
    std::vector<std::string> names;
    names.reserve(curves.size());
    for (const PaneCurve& c : curves) names.push_back(c.legend_text());
    return names;
}

std::vector<std::string> PanePlan::channels_of(std::size_t run) const {
    std::vector<std::string> names;
    for (const PaneCurve& c : curves)
        if (c.run == run) names.push_back(c.channel);
    return names;
}

std::vector<PanePlan> plan_panes(const ChartModel& model, const std::vector<std::string>& drawn,
                                 const std::string& left_title, std::span<const PlannedRun> runs) {
    // The uses of front() and back() at the end need at least one pane.
    assert(!model.panes.empty());
    std::vector<PanePlan> plans(model.panes.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const CurveSlot* slot = slot_of(model, drawn[k]);
        // The pane is dereferenced unchecked, so pane_of must find every name that slot_of finds.
        const std::size_t pane = slot ? *pane_of(model, drawn[k]) : 0;
        const AxisSide side = slot ? slot->side : AxisSide::Left;
        const std::string colour(curve_colour(k));
        plans[pane].curves.push_back({drawn[k], side, colour, k});
        for (std::size_t r = 0; r < runs.size(); ++r)
            if (has(runs[r].channels, drawn[k]))
                plans[pane].curves.push_back(
                    {drawn[k], side, colour, k, r + 1, runs[r].label, runs[r].offset_seconds, run_dash(r + 1)});
    }
    for (PanePlan& plan : plans) {
        plan.left_title = left_title;
        // The axis names the channels once: the runs' curves draw the same ones.
        for (const PaneCurve& c : plan.curves) {
            if (c.side != AxisSide::Right || c.run != 0) continue;
            if (!plan.right_title.empty()) plan.right_title += ", ";
            plan.right_title += c.channel;
        }
    }
    // With a single pane, both flags land on the same plan.
    plans.front().chart_title = true;
    plans.back().x_axis_labels = true;
    return plans;
}

} // namespace veltaro
