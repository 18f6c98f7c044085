/*
 * Turns drawn plots into JSON by reading titles, axis ranges, colours and legend corners back from
 * the plot widgets, and what a widget doesn't hold, such as column and run names, from the plans.
 * chart_json assembles the document: pane_json supplies one object per pane, run_json one per
 * comparison run, and the XY view is written in place. The plots must be drawn and laid out
 * beforehand, since nothing here draws or changes them. Keys keep the order in which they are
 * added.
 */
#include "cli/plot/ChartJson.h"

#include <cassert>

#include "core/chart/LegendPlacement.h"
#include "ui/chart/PaneStack.h"
#include "ui/chart/XYDrawing.h"

namespace veltaro::cli {

namespace {

using Json = nlohmann::ordered_json;

Json range_json(const QCPRange& r) { return Json::array({r.lower, r.upper}); }

// An absent range becomes null, so the key is still there for a reader to find.
Json optional_range(const std::optional<XLimits>& r) {
    return r ? Json::array({r->left, r->right}) : Json(nullptr);
}

// Curves are matched to the plan by position: plottable i of the plot is plan->curves[i]. Drawing
// must therefore add plottables in plan order and no others. A null plan, as for an empty chart,
// gives an empty curves list.
Json pane_json(ui::ChartPlot& plot, const PanePlan* plan) {
    Json pane;
    pane["x_range"] = range_json(plot.xAxis->range());
    pane["left"] = {{"title", plot.yAxis->label().toStdString()}, {"range", range_json(plot.yAxis->range())}};
    // The right axis counts as used when it is visible; its range is not reported otherwise, as no
    // curve is read against it.
    const bool right_shown = plot.yAxis2->visible();
    pane["right"] = right_shown ? Json{{"title", plot.yAxis2->label().toStdString()},
                                       {"range", range_json(plot.yAxis2->range())}}
                                : Json(nullptr);
    const std::optional<LegendSpot> spot = ui::placed_legend_spot(plot);
    pane["legend"] = spot ? Json(std::string(legend_spot_name(*spot))) : Json(nullptr);
    Json curves = Json::array();
    for (int i = 0; plan && i < plot.plottableCount(); ++i) {
        const QCPAbstractPlottable* curve = plot.plottable(i);
        assert(std::size_t(i) < plan->curves.size());
        const PaneCurve& planned = plan->curves[std::size_t(i)];
        // The side comes from the axis the curve is really attached to, not from the plan. Points
        // are counted within the x range shown, so zooming in can lower the number.
        Json entry = {{"column", planned.channel},
                      {"axis", curve->valueAxis() == plot.yAxis2 ? "right" : "left"},
                      {"colour", curve->pen().color().name().toStdString()},
                      {"points", ui::points_in_range(*curve, plot.xAxis->range())}};
        // Run 0 marks curves that belong to no comparison run, and they get none of these keys.
        if (planned.run != 0) {
            entry["run"] = planned.run_label;
            entry["dash"] = std::string(line_dash_name(planned.dash));
            entry["legend"] = planned.legend_text();
        }
        curves.push_back(std::move(entry));
    }
    pane["curves"] = std::move(curves);
    return pane;
}

} // namespace

// Writes only the settings its mode uses. The nested offset_seconds is the one asked for, the
// outer one the shift the run was laid with: "offset:5" writes a nested 5, while a trigger
// alignment writes its expression and edge there and has its shift only outside.
Json run_json(const RunEntry& run) {
    const RunAlignment& a = run.alignment;
    Json alignment = {{"mode", std::string(align_mode_name(a.mode))}};
    if (a.mode == AlignMode::Offset) alignment["offset_seconds"] = a.offset_seconds;
    if (a.mode == AlignMode::Trigger) {
        alignment["trigger"] = a.trigger;
        alignment["edge"] = std::string(trigger_edge_name(a.edge));
    }
    return {{"label", run.label},
            {"file", run.file},
            {"alignment", std::move(alignment)},
            {"offset_seconds", run.offset_seconds},
            {"lacking", run.lacking}};
}

Json chart_json(const std::vector<std::unique_ptr<ui::ChartPlot>>& panes, const std::vector<PanePlan>& plans,
                const ui::ChartPlot* xy, const std::optional<XYPlan>& xy_plan, const ActiveView& view,
                const std::vector<RunEntry>& runs) {
    // front() and back() below need at least one pane, and plans[k] needs a plan for each pane
    // unless there are none at all.
    assert(!panes.empty() && (plans.empty() || plans.size() == panes.size()));
    Json out;
    out["title"] = panes.front()->title_text().toStdString();
    // The title is read from the top pane and the x axis title from the bottom one; with a single
    // pane both are the same plot.
    out["x"] = {{"label", view.x_label},
                {"title", panes.back()->xAxis->label().toStdString()},
                {"datetime", view.mode == "datetime"}};
    Json list = Json::array();
    for (std::size_t k = 0; k < panes.size(); ++k) list.push_back(pane_json(*panes[k], plans.empty() ? nullptr : &plans[k]));
    out["panes"] = std::move(list);
    // Without runs the key is left out altogether, unlike "xy", which is written as null when
    // there is no view.
    if (!runs.empty()) {
        Json listed = Json::array();
        for (const RunEntry& run : runs) listed.push_back(run_json(run));
        out["runs"] = std::move(listed);
    }
    // Needs both the plot and its plan: the axis ranges come from the plot, so they include any
    // fitting for equal scales, while the names, colour range and counts come from the plan.
    if (xy && xy_plan) {
        const XYView& v = xy_plan->view;
        out["xy"] = {{"x", v.x},
                     {"y", v.y},
                     {"colour", v.colour ? Json(*v.colour) : Json(nullptr)},
                     {"equal_scales", v.equal_scales},
                     {"x_range", range_json(xy->xAxis->range())},
                     {"y_range", range_json(xy->yAxis->range())},
                     {"colour_range", optional_range(xy_plan->colour_range)},
                     {"rows", xy_plan->x.size()},
                     {"points", xy_plan->points}};
    } else {
        out["xy"] = nullptr;
    }
    return out;
}

} // namespace veltaro::cli
