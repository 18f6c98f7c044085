// The redraw of the chart and the active range that follows its zoom: the
// window decides what a redraw draws (the core's plan) and what follows it;
// the chart's owner draws.
#include <QComboBox>
#include <QTabWidget>

#include "core/chart/ChartFrame.h"
#include "core/chart/ChartPlan.h"
#include "core/data/Values.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/Zoom.h"
#include "ui/ControlsPanel.h"
#include "ui/ScrollPane.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/AxisControl.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

std::optional<QRect> VeltaroApp::_chart_area() const {
    if (chart_->curves().empty()) return std::nullopt;
    return chart_->plot()->axisRect()->rect();
}

void VeltaroApp::_build_chart_tab() {
    chart_tab = new ChartTab(notebook);
    // On a short screen the tab scrolls rather than squeeze the chart under its toolbar.
    notebook->addTab(new ScrollPane(chart_tab, notebook), QString());
    chart_ = new ChartController(chart_tab, translator_, arrangement_, views_, this);
    new AxisControl(*chart_, *dialogs_, translator_);
    connect(chart_tab, &ChartTab::reset_range_requested, this, [this] { reset_time_range(); });
    connect(chart_tab, &ChartTab::export_visible_requested, this, [this] { export_visible_plot_data(); });
    connect(chart_tab, &ChartTab::export_png_requested, this, [this] { _export_plot_picture("save_picture_title"); });
    connect(chart_, &ChartController::export_visible_requested, this, [this] { export_visible_plot_data(); });
    connect(chart_, &ChartController::channel_add_requested, this, [this] { add_channel(); });
    connect(chart_, &ChartController::zoom_changed, this, [this] { _refresh_after_zoom_change(); });
    connect(chart_, &ChartController::redraw_requested, this, [this] { plot_selected(); });
    connect(chart_, &ChartController::run_align_requested, this, [this](std::size_t r) { align_run_dialog(r); });
    connect(chart_, &ChartController::status_message, this, [this](const QString& text) { set_status(text); });
    chart_->plot()->show_empty({qtr("chart_no_data_title"), qtr("chart_timeline"), qtr("chart_value")});
    views_.add_follower(ViewFollower::Overview, [this](const std::optional<ActiveView>& zoomed) { _show_overview(zoomed); });
    _build_xy_view();
}

std::optional<ActiveView> VeltaroApp::_get_active_view(bool apply_plot_zoom) const {
    std::string x_text = controls->x_choice();
    if (!apply_plot_zoom) return views_.view(load_.data(), load_.candidates(), x_text);
    ChartZoom zoom = chart_->zoom();
    return views_.view(load_.data(), load_.candidates(), x_text, &zoom);
}

void VeltaroApp::_follow_active_view(std::initializer_list<ViewFollower> which) {
    if (load_.has_data()) views_.show_zoomed(_get_active_view(true), which);
}

void VeltaroApp::plot_selected() {
    if (!load_.has_data()) return;
    std::optional<FirstRedraw> first = _take_first_redraw();
    // A redraw over the data and the X drawn now draws the rows drawn now: their
    // view serves again instead of being built anew.
    const bool again = !first && chart_->drew_all_rows_of(load_.data(), controls->x_choice());
    std::optional<ActiveView> view = first ? std::move(first->view) : again ? std::nullopt : _get_active_view(false);
    if (!view && !again) {
        chart_->draw_nothing("Ansicht konnte nicht aufgebaut werden");
        _follow_active_view({ViewFollower::Table});
        set_status(qtr("status_view_failed"));
        return;
    }
    const ActiveView& shown = view ? *view : *chart_->plotted_view();
    ChartPlan plan = first ? std::move(first->plan) : chart_->plan(shown, _get_selected_y_cols());
    if (plan.outcome != RedrawOutcome::Curves) {
        // The chart gives up the view it drew.
        const std::string range = shown.range_text;
        chart_->draw_nothing(qtr(redraw_reason_key(plan.outcome)), &shown, &plan);
        const std::optional<ActiveView> zoomed = _get_active_view(true);
        views_.show_zoomed(zoomed, {ViewFollower::Table, ViewFollower::XYView});
        if (plan.outcome == RedrawOutcome::NoRows) {
            views_.show_zoomed(zoomed, {ViewFollower::Overview});
            set_status(tr("status_no_data_visible", {{"range", range_text(translator_, range)}}));
        }
        return;
    }
    ChartLabels labels{QString::fromStdString(chart_title(load_.path(), translator_)),
                       QString::fromStdString(x_axis_title(shown.x_label)), qtr("chart_value")};
    // A new file or another choice may put the runs on another time line.
    chart_->follow_time_line_with_runs(load_.channel_definitions(), shown.x_label);
    if (view) chart_->draw(std::move(*view), std::move(plan), labels);
    else chart_->draw_again(std::move(plan), labels);
    _refresh_after_zoom_change();

    const CurveSet& curves = chart_->curves();
    set_status(_with_runs_status(qtr("status_plot_updated",
                                     {{"count", std::to_string(curves.size())},
                                      {"visible", std::to_string(curves.visible_count())},
                                      {"range", range_text(translator_, chart_->active_range())},
                                      {"rows", count_text(std::int64_t(chart_->plotted_view()->size()))}})));
}

void VeltaroApp::_refresh_after_zoom_change() {
    if (!load_.has_data()) return;
    // One view serves the range, the table and the overview. A zoom that cannot
    // be written falls back to the full range here; the table and the overview
    // show their own invalid-range texts.
    // Over the whole extent the rows in range are those the chart was drawn
    // from: its view serves as it is, instead of being built again.
    const std::optional<ActiveView>& plotted = chart_->plotted_view();
    const bool whole_plotted = plotted && plotted->source == load_.data() &&
                               plotted->x_label == controls->x_choice() &&
                               !zoom_narrows(chart_->zoom(), plotted->x_label);
    std::optional<ActiveView> built = whole_plotted ? std::nullopt : _get_active_view(true);
    const std::optional<ActiveView>& zoomed = whole_plotted ? plotted : built;
    chart_->set_active_range(refreshed_range_description(zoomed));
    views_.show_zoomed(zoomed, {ViewFollower::Table, ViewFollower::Overview, ViewFollower::XYView});
    const CurveSet& curves = chart_->curves();
    if (!curves.empty())
        set_status(_with_runs_status(QString::fromStdString(
            zoom_status_text(translator_, chart_->active_range(), curves.visible_count(), curves.size()))));
    if (built) views_.recycle(std::move(*built));
}

void VeltaroApp::reset_time_range() {
    if (chart_->show_full_extent()) {
        _refresh_after_zoom_change();
        return;
    }
    _follow_active_view({ViewFollower::Table, ViewFollower::Overview, ViewFollower::XYView});
    set_status(qtr("status_range_reset"));
}

} // namespace veltaro::ui
