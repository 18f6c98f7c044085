/*
 * draw_panes() draws one plan over a stack of plots, pane k into plot k, and gathers the curves in
 * the same order. The runs are read once beforehand for all panes together, and each plot's draw
 * is then handed the same runs. placed_legend_spot() works in the other direction and reads a
 * legend's spot back from its inset alignment.
 */
#include "ui/chart/PaneStack.h"

#include <cassert>

#include "ui/chart/RightAxis.h"

namespace veltaro::ui {

namespace {

// Every run's curves of every pane, read once: a run's cache keeps the data
// of its last drawing only, which a reading per pane would throw away.
void read_run_curves(std::span<RunDrawing> runs, const std::vector<PanePlan>& panes) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
        RunDrawing& run = runs[r];
        ChartPlan own;
        own.outcome = RedrawOutcome::Curves;
        own.x = run.laid.x;
        for (const PanePlan& pane : panes)
            for (const std::string& channel : pane.channels_of(r + 1)) own.drawn.push_back(channel);
        // Clearing comes before the early exit, so a run with nothing to draw does not keep curves
        // of an earlier drawing.
        run.curves.clear();
        if (own.drawn.empty()) continue;
        // A run is laid whole: its curves read every row of its data in order.
        const auto data = run.cache.curves_for(*run.laid.source, {}, own);
        // Names and data are matched by position: data[k] belongs to the k-th channel asked for.
        for (std::size_t k = 0; k < own.drawn.size(); ++k) run.curves[own.drawn[k]] = data[k];
    }
}

} // namespace

StackDrawn draw_panes(std::span<ChartPlot* const> plots, QCPMarginGroup* group, const ActiveView& view,
                      const ChartPlan& plan, const std::vector<PanePlan>& panes, const ChartLabels& labels,
                      const std::map<std::string, bool>& previous, const std::optional<QCPRange>& kept_x,
                      std::span<RunDrawing> runs) {
    assert(plots.size() == panes.size() && !plots.empty());
    // A single plot has nothing to line up with and may come without a group.
    assert(plots.size() == 1 || group);
    read_run_curves(runs, panes);
    StackDrawn out;
    for (std::size_t k = 0; k < plots.size(); ++k) {
        ChartPlot& plot = *plots[k];
        const PanePlan& pane = panes[k];
        const ChartLabels own{pane.chart_title ? labels.title : QString(), pane.x_axis_labels ? labels.x : QString(),
                              labels.y};
        ChartPlot::Drawn drawn = plot.draw(view, plan, pane, own, previous, kept_x, runs);
        place_curves_on_axes(plot, drawn.curves, pane);
        plot.xAxis->setTickLabels(pane.x_axis_labels);
        // The shared group gives all panes equal left and right margins however wide their tick
        // labels are, so the same X falls on the same pixel column in each.
        if (group) plot.axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, group);
        out.home_x = drawn.home_x;
        out.curves.push_back(std::move(drawn.curves));
        out.run_curves.push_back(std::move(drawn.run_curves));
    }
    return out;
}

std::optional<LegendSpot> placed_legend_spot(const QCustomPlot& plot) {
    // Inset 0 is read only once a legend is known to be showing.
    if (!plot.legend || !plot.legend->visible() || plot.legend->itemCount() == 0) return std::nullopt;
    const Qt::Alignment a = plot.axisRect()->insetLayout()->insetAlignment(0);
    const bool top = a & Qt::AlignTop, bottom = a & Qt::AlignBottom;
    const bool left = a & Qt::AlignLeft, right = a & Qt::AlignRight;
    // Neither left nor right means centred, so top with horizontal centring gives UpperCenter. An
    // alignment with neither top nor bottom falls through to the two centre spots at the sides.
    if (top) return left ? LegendSpot::UpperLeft : right ? LegendSpot::UpperRight : LegendSpot::UpperCenter;
    if (bottom) return left ? LegendSpot::LowerLeft : right ? LegendSpot::LowerRight : LegendSpot::LowerCenter;
    return left ? LegendSpot::CenterLeft : LegendSpot::CenterRight;
}

} // namespace veltaro::ui
