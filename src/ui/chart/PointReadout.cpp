// The point-value readout: values at the pointer (hover) or at a left click,
// as a note box with markers and a dotted vertical line.
#include <QTimer>
#include <qcustomplot.h>

#include "core/chart/ReadoutSearch.h"
#include "core/chart/PointXText.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

namespace {
double points_to_pixels(const QWidget* w, double points) { return points * w->logicalDpiY() / 72.0; }
} // namespace

std::string VeltaroApp::_mode_text() const {
    return tr(_show_all_series_at_cursor_var ? "mode_all_series" : "mode_nearest_series");
}

void VeltaroApp::_on_point_info_mode_changed() {
    if (_point_info_enabled_var && _hover_point_info_enabled_var) _hover_point_info_enabled_var = false;
    if (!_point_info_enabled_var) {
        _clear_point_annotation(true);
        if (!_hover_point_info_enabled_var) set_status(qtr("status_point_info_off"));
        return;
    }
    set_status(tr("status_point_click_on", {{"mode", _mode_text()}}));
}

void VeltaroApp::_on_hover_point_mode_changed() {
    if (_hover_point_info_enabled_var && _point_info_enabled_var) _point_info_enabled_var = false;
    if (!_hover_point_info_enabled_var) {
        _clear_point_annotation(true);
        if (!_point_info_enabled_var) set_status(qtr("status_point_info_off"));
        return;
    }
    set_status(tr("status_point_hover_on", {{"mode", _mode_text()}}));
}

void VeltaroApp::_on_show_all_series_mode_changed() {
    if (!_point_annotation_label.empty() || _point_vline) _clear_point_annotation(true);
    if (_hover_point_info_enabled_var) set_status(tr("status_point_hover_on", {{"mode", _mode_text()}}));
    else if (_point_info_enabled_var) set_status(tr("status_point_click_on", {{"mode", _mode_text()}}));
}

bool VeltaroApp::_inside_plot_area(const QPoint& pos) const {
    return chart_tab->plot->axisRect()->rect().contains(pos);
}

void VeltaroApp::_on_plot_mouse_click(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_point_info_enabled_var) return;
    QPoint pos = event->position().toPoint();
    if (!_inside_plot_area(pos)) return;
    _update_readout_at(pos);
}

void VeltaroApp::_on_plot_mouse_move(QMouseEvent* event) {
    if (!_hover_point_info_enabled_var) return;
    QPoint pos = event->position().toPoint();
    if (!_inside_plot_area(pos)) {
        // Over the axes or the legend margin the pointer has left the plot area
        // while still inside the widget.
        if (_pending_hover_pos || _point_annotation) _on_plot_mouse_leave();
        return;
    }
    // Many motions arrive per repaint; the newest position is searched once.
    _pending_hover_pos = pos;
    if (_hover_search_pending) return;
    _hover_search_pending = true;
    QTimer::singleShot(0, this, [this] {
        _hover_search_pending = false;
        if (_hover_point_info_enabled_var && _pending_hover_pos) _update_readout_at(*_pending_hover_pos);
    });
}

void VeltaroApp::_on_plot_mouse_leave() {
    _pending_hover_pos.reset();
    if (_hover_point_info_enabled_var) _clear_point_annotation(true);
}

void VeltaroApp::_update_readout_at(const QPoint& pos) {
    std::optional<PointInfo> info = _find_point_info_for_event(pos);
    if (!info) _clear_point_annotation(true);
    else _show_point_annotation(*info);
}

std::vector<PlottedCurve> VeltaroApp::_plotted_curves() const {
    std::vector<PlottedCurve> curves;
    for (std::size_t i = 0; i < _plot_line_map.size(); ++i)
        curves.push_back({_plot_line_map[i].first, _plot_line_map[i].second->visible(), _plot_curve_values[i]});
    return curves;
}

std::optional<PointInfo> VeltaroApp::_find_point_info_for_event(const QPoint& pos) const {
    if (_plot_line_map.empty() || !_plot_shared_x || !_active_plot_view) return std::nullopt;
    QCustomPlot* plot = chart_tab->plot;
    double x = plot->xAxis->pixelToCoord(pos.x());
    double y = plot->yAxis->pixelToCoord(pos.y());
    SharedX shared{*_plot_shared_x, _plot_shared_x_ascending};
    std::vector<PlottedCurve> curves = _plotted_curves();
    if (_show_all_series_at_cursor_var)
        return find_point_values_at_shared_x(shared, _current_x_is_datetime, x, _last_plot_columns, curves,
                                             *_active_plot_view);
    return find_nearest_plot_point(shared, curves, x, y, plot->xAxis->range().size(), plot->yAxis->range().size());
}

void VeltaroApp::_show_point_annotation(const PointInfo& info) {
    _clear_point_annotation(false);
    QCustomPlot* plot = chart_tab->plot;
    auto value_text = [](double v) { return std::isnan(v) ? std::string("leer") : format_g6(v); };
    std::string x_text = format_point_x_value(info.x, _current_x_is_datetime);
    std::string text;
    if (info.mode == "multi") {
        text = _last_plot_x_label + ": " + x_text;
        for (const PointValue& v : info.values) text += "\n" + v.series + ": " + value_text(v.value);
    } else {
        text = info.label + "\n" + _last_plot_x_label + ": " + x_text + "\nWert: " + value_text(info.y);
    }
    auto colour_of = [this](const std::string& series) {
        for (auto& [name, graph] : _plot_line_map)
            if (name == series) return graph->pen().color();
        return QColor(Qt::black);
    };

    auto* anchor = new QCPItemTracer(plot);
    anchor->position->setCoords(info.x, info.y);
    anchor->setStyle(QCPItemTracer::tsNone);

    auto* box = new QCPItemText(plot);
    box->position->setParentAnchor(anchor->position);
    box->position->setCoords(points_to_pixels(plot, 14), -points_to_pixels(plot, 14));
    box->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    box->setTextAlignment(Qt::AlignLeft);
    box->setText(QString::fromStdString(text));
    int pad = int(std::lround(0.35 * box->font().pointSizeF() * plot->logicalDpiY() / 72.0));
    box->setPadding(QMargins(pad, pad, pad, pad));
    QColor face("#fff8dc");
    face.setAlphaF(0.95);
    box->setBrush(face);
    box->setPen(QPen(QColor("#666666")));
    box->setClipToAxisRect(true);

    auto* arrow = new QCPItemLine(plot);
    arrow->start->setParentAnchor(box->bottomLeft);
    arrow->end->setParentAnchor(anchor->position);
    QPen arrow_pen(QColor("#666666"), 0.9);
    arrow_pen.setCosmetic(true);
    arrow->setPen(arrow_pen);
    arrow->setHead(QCPLineEnding(QCPLineEnding::esLineArrow, 6, 8));

    auto add_marker = [&](double x, double y, const QColor& colour, double size_points) {
        auto* marker = new QCPItemTracer(plot);
        marker->position->setCoords(x, y);
        marker->setStyle(QCPItemTracer::tsCircle);
        marker->setSize(points_to_pixels(plot, size_points));
        marker->setPen(QPen(colour));
        marker->setBrush(colour);
        _point_markers.push_back(marker);
    };
    if (!info.markers.empty()) {
        for (const PointMarker& m : info.markers) add_marker(m.x, m.value, colour_of(m.series), 5.5);
    } else {
        add_marker(info.x, info.y, colour_of(info.label), 6);
    }

    auto* vline = new QCPItemStraightLine(plot);
    vline->point1->setCoords(info.x, 0);
    vline->point2->setCoords(info.x, 1);
    QColor line_colour("#777777");
    line_colour.setAlphaF(0.8);
    QPen line_pen(line_colour, 0.8, Qt::DotLine);
    line_pen.setCosmetic(true);
    vline->setPen(line_pen);

    _point_annotation = box;
    _point_anchor = anchor;
    _point_arrow = arrow;
    _point_vline = vline;
    _point_annotation_label = info.label;
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void VeltaroApp::_clear_point_annotation(bool repaint) {
    QCustomPlot* plot = chart_tab->plot;
    // Items that a clearing of the plot removed already are simply gone.
    auto remove = [plot](QCPAbstractItem* item) {
        if (item && plot->hasItem(item)) plot->removeItem(item);
    };
    remove(_point_annotation);
    remove(_point_arrow);
    remove(_point_anchor);
    remove(_point_vline);
    for (QCPAbstractItem* m : _point_markers) remove(m);
    _point_annotation = nullptr;
    _point_arrow = nullptr;
    _point_anchor = nullptr;
    _point_vline = nullptr;
    _point_markers.clear();
    _point_annotation_label.clear();
    if (repaint) plot->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace veltaro::ui
