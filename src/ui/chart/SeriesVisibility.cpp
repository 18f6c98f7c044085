// Hiding and showing curves: legend clicks and the chart's right-click menu.
#include <QMenu>
#include <qcustomplot.h>

#include "ui/VeltaroApp.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/CurveLegendItem.h"

namespace veltaro::ui {

namespace {
std::string series_name(QCPAbstractPlottable* graph) { return graph->name().toStdString(); }
} // namespace

// Fades the legend entries of hidden curves from _plot_visibility, not from the curves themselves,
// so callers must update that map first. A curve without an entry there counts as shown.
void VeltaroApp::_sync_legend_alpha() {
    QCPLegend* legend = chart_tab->plot->legend;
    if (!legend || !legend->visible()) return;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* item = dynamic_cast<CurveLegendItem*>(legend->item(i));
        if (!item) continue;
        auto it = _plot_visibility.find(series_name(item->curve()));
        item->set_faded(it != _plot_visibility.end() && !it->second);
    }
}

// Flips the clicked curve and carries its new state into _plot_visibility and the menu's ticks. An
// item that is not in _legend_toggle_map is ignored.
void VeltaroApp::_on_pick_legend(QCPAbstractLegendItem* item) {
    auto it = _legend_toggle_map.find(item);
    if (it == _legend_toggle_map.end()) return;
    QCPAbstractPlottable* graph = it->second;
    graph->setVisible(!graph->visible());
    std::string name = series_name(graph);
    _plot_visibility[name] = graph->visible();
    // The ticks outlive the closed menu, and _toggle_plot_series takes a tick's value over the
    // curve's own state, so a tick must not go stale here.
    if (auto tick = _plot_context_vars.find(name); tick != _plot_context_vars.end()) tick->second = graph->visible();
    if (!graph->visible() && _point_annotation_label == name) _clear_point_annotation(false);
    _sync_legend_alpha();
    // A queued replot runs in the next pass of the event loop, so several requests in a row cost
    // one drawing.
    chart_tab->plot->replot(QCustomPlot::rpQueuedReplot);
}

void VeltaroApp::_status_visible_curves() {
    int visible = 0;
    // Each shown curve adds 1: three curves with one hidden give 2 visible of 3 in total.
    for (auto& [name, graph] : _plot_line_map) visible += graph->visible();
    set_status(tr("status_visible_curves",
                  {{"visible", std::to_string(visible)}, {"total", std::to_string(_plot_line_map.size())}}));
}

// Sets the curve to the state of its menu tick when there is one, and only flips it when there is
// none. The menu therefore stores the new tick before calling this.
void VeltaroApp::_toggle_plot_series(const std::string& name) {
    QCPAbstractPlottable* graph = nullptr;
    for (auto& [n, g] : _plot_line_map)
        if (n == name) graph = g;
    if (!graph) return;
    auto tick = _plot_context_vars.find(name);
    bool visible = tick != _plot_context_vars.end() ? tick->second : !graph->visible();
    graph->setVisible(visible);
    _plot_visibility[name] = visible;
    if (!visible && _point_annotation_label == name) _clear_point_annotation(false);
    _sync_legend_alpha();
    chart_tab->plot->replot(QCustomPlot::rpQueuedReplot);
    _status_visible_curves();
}

void VeltaroApp::_set_all_plot_series_visibility(bool visible) {
    for (auto& [name, graph] : _plot_line_map) {
        graph->setVisible(visible);
        _plot_visibility[name] = visible;
        if (auto tick = _plot_context_vars.find(name); tick != _plot_context_vars.end()) tick->second = visible;
    }
    // With every curve hidden the annotation goes whichever curve it belongs to, so its label
    // needs no check.
    if (!visible) _clear_point_annotation(false);
    _sync_legend_alpha();
    chart_tab->plot->replot(QCustomPlot::rpQueuedReplot);
    _status_visible_curves();
}

// Builds the menu anew at each opening, so its entries follow the current curves and language.
// Without curves no menu opens.
void VeltaroApp::_show_plot_context_menu(const QPoint& global_pos) {
    if (_plot_line_map.empty()) return;
    QMenu* menu = chart_tab->plot_context_menu;
    menu->clear();
    // Ticks left from an earlier opening go too, or a name no longer listed would keep its old
    // one.
    _plot_context_vars.clear();
    auto add_switch = [&](const char* key, bool* var, void (VeltaroApp::*handler)()) {
        QAction* a = menu->addAction(qtr(key));
        a->setCheckable(true);
        // The tick is set before toggled is connected, so building the menu does not run the
        // handler.
        a->setChecked(*var);
        connect(a, &QAction::toggled, this, [this, var, handler](bool on) {
            *var = on;
            (this->*handler)();
        });
    };
    add_switch("ctx_plot_hover", &_hover_point_info_enabled_var, &VeltaroApp::_on_hover_point_mode_changed);
    add_switch("ctx_plot_click", &_point_info_enabled_var, &VeltaroApp::_on_point_info_mode_changed);
    add_switch("ctx_plot_all_series", &_show_all_series_at_cursor_var, &VeltaroApp::_on_show_all_series_mode_changed);
    menu->addAction(qtr("ctx_plot_clear_marker"), this, [this] { _clear_point_annotation(true); });
    menu->addAction(qtr("export_visible_plot"), this, [this] { export_visible_plot_data(); });
    menu->addSeparator();
    menu->addAction(qtr("ctx_plot_show_all"), this, [this] { _set_all_plot_series_visibility(true); });
    menu->addAction(qtr("ctx_plot_hide_all"), this, [this] { _set_all_plot_series_visibility(false); });
    menu->addSeparator();
    // The entries follow the order of _last_plot_columns; a column without a drawn curve gets
    // none.
    for (const std::string& name : _last_plot_columns) {
        QCPAbstractPlottable* graph = nullptr;
        for (auto& [n, g] : _plot_line_map)
            if (n == name) graph = g;
        if (!graph) continue;
        auto vis = _plot_visibility.find(name);
        // The remembered state wins over the curve's own, which serves only for names not yet in
        // _plot_visibility.
        bool shown = vis != _plot_visibility.end() ? vis->second : graph->visible();
        _plot_context_vars[name] = shown;
        QAction* a = menu->addAction(QString::fromStdString(name));
        a->setCheckable(true);
        a->setChecked(shown);
        // The name is captured by value because the action fires long after this loop has ended.
        connect(a, &QAction::toggled, this, [this, name](bool on) {
            _plot_context_vars[name] = on;
            _toggle_plot_series(name);
        });
    }
    // popup returns at once, while the menu is still open; the choices arrive later through the
    // connected actions.
    menu->popup(global_pos);
}

} // namespace veltaro::ui
