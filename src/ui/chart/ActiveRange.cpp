// The active range follows the chart's visible x-limits: zoom and pan narrow
// it, the reset button brings back the full extent.
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <qcustomplot.h>

#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/Zoom.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

void VeltaroApp::_update_active_range_label() {
    if (!chart_tab || !chart_tab->active_range_label) return;
    chart_tab->active_range_label->setText(
        qtr("active_range_prefix", {{"range", range_text(translator_, _active_range_description)}}));
}

void VeltaroApp::_reset_applied_time_range_state() {
    _active_range_description = std::string(FULL_RANGE_TOKEN);
    _full_plot_xlim.reset();
    _suppress_zoom_callbacks = false;
    _zoom_refresh_pending = false;
    _update_active_range_label();
}

void VeltaroApp::_on_plot_xlim_changed() {
    if (_suppress_zoom_callbacks || !df || _plot_line_map.empty()) return;
    if (_zoom_refresh_pending) return;
    _zoom_refresh_pending = true;
    QTimer::singleShot(0, this, [this] { _refresh_after_zoom_change(); });
}

void VeltaroApp::_refresh_after_zoom_change() {
    _zoom_refresh_pending = false;
    if (!df) return;
    // A zoom that cannot be written falls back to the full range here; the
    // table and the overview show their own invalid-range texts.
    _active_range_description = refreshed_range_description(
        df, timeline_candidates, x_combo->currentText().toStdString(), _chart_zoom());
    _update_active_range_label();
    _refresh_active_table();
    _update_info_panel();
    if (!_plot_line_map.empty()) {
        int visible = 0;
        for (auto& [name, graph] : _plot_line_map) visible += graph->visible();
        set_status(zoom_status_text(translator_, _active_range_description, std::size_t(visible), _plot_line_map.size()));
    }
}

void VeltaroApp::reset_time_range() {
    if (_plot_line_map.empty() || !_full_plot_xlim) {
        _active_range_description = std::string(FULL_RANGE_TOKEN);
        _update_active_range_label();
        _refresh_active_table();
        _update_info_panel();
        set_status(qtr("status_range_reset"));
        return;
    }
    _suppress_zoom_callbacks = true;
    chart_tab->plot->xAxis->setRange(_full_plot_xlim->first, _full_plot_xlim->second);
    chart_tab->plot->replot(QCustomPlot::rpQueuedReplot);
    _suppress_zoom_callbacks = false;
    _refresh_after_zoom_change();
}

} // namespace veltaro::ui
