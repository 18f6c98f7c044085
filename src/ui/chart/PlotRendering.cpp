// Drawing the chart: plot_selected draws every selected numeric column over the
// active view's X values, always over all rows; _clear_plot empties it.
#include <QComboBox>
#include <QPushButton>
#include <QFileInfo>
#include <cmath>
#include <numeric>
#include <qcustomplot.h>

#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/PlotNumbers.h"
#include "core/timeline/RangeValueError.h"
#include "core/timeline/Zoom.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/NavigationToolbar.h"

namespace veltaro::ui {

namespace {

constexpr double CURVE_WIDTH = 1.2;
// The usual ten-colour sequence of plotting tools, in drawing order.
const QColor CURVE_COLOURS[] = {QColor("#1f77b4"), QColor("#ff7f0e"), QColor("#2ca02c"), QColor("#d62728"),
                                QColor("#9467bd"), QColor("#8c564b"), QColor("#e377c2"), QColor("#7f7f7f"),
                                QColor("#bcbd22"), QColor("#17becf")};

// Where the legend covers the fewest drawn points, in the order users of such
// charts know (upper right first on ties).
Qt::Alignment best_legend_corner(QCustomPlot* plot) {
    // The order decides ties: the search below replaces its choice only for a strictly smaller
    // count, so an empty chart gets the upper right.
    const Qt::Alignment corners[] = {Qt::AlignTop | Qt::AlignRight, Qt::AlignTop | Qt::AlignLeft,
                                     Qt::AlignBottom | Qt::AlignLeft, Qt::AlignBottom | Qt::AlignRight,
                                     Qt::AlignVCenter | Qt::AlignRight, Qt::AlignVCenter | Qt::AlignLeft,
                                     Qt::AlignBottom | Qt::AlignHCenter, Qt::AlignTop | Qt::AlignHCenter};
    QRect area = plot->axisRect()->rect();
    QSize size = plot->legend->minimumOuterSizeHint();
    if (area.width() < 10 || area.height() < 10) return corners[0];
    // An alignment with neither left nor right is centred, and likewise vertically. With an area
    // from 50 to 449 and a legend 100 wide, x is 50 at the left, 349 at the right and 199 in the
    // centre.
    auto rect_for = [&](Qt::Alignment a) {
        int x = a & Qt::AlignLeft ? area.left() : (a & Qt::AlignRight ? area.right() - size.width()
                                                                      : area.center().x() - size.width() / 2);
        int y = a & Qt::AlignTop ? area.top() : (a & Qt::AlignBottom ? area.bottom() - size.height()
                                                                     : area.center().y() - size.height() / 2);
        return QRect(x, y, size.width(), size.height());
    };
    std::vector<int> counts(std::size(corners), 0);
    for (int g = 0; g < plot->plottableCount(); ++g) {
        QCPAbstractPlottable* curve = plot->plottable(g);
        QCPPlottableInterface1D* data = curve->interface1D();
        if (!curve->visible() || !data) continue;
        int n = data->dataCount();
        // A few thousand samples per curve tell the crowded corners apart.
        int stride = std::max(1, n / 4000);
        for (int i = 0; i < n; i += stride) {
            double key = data->dataMainKey(i), value = data->dataMainValue(i);
            // A missing value is a gap in the curve and has no pixel to count.
            if (std::isnan(value) || std::isnan(key)) continue;
            QPointF p(plot->xAxis->coordToPixel(key), plot->yAxis->coordToPixel(value));
            for (std::size_t c = 0; c < std::size(corners); ++c)
                if (rect_for(corners[c]).contains(p.toPoint())) ++counts[c];
        }
    }
    std::size_t best = 0;
    for (std::size_t c = 1; c < counts.size(); ++c)
        if (counts[c] < counts[best]) best = c;
    return corners[best];
}

} // namespace

void VeltaroApp::_build_chart_tab() {
    chart_tab = new ChartTab(notebook);
    notebook->addTab(chart_tab, QString());
    QCustomPlot* plot = chart_tab->plot;
    connect(chart_tab->reset_range_button, &QPushButton::clicked, this, [this] { reset_time_range(); });
    connect(chart_tab->export_visible_button_chart, &QPushButton::clicked, this, [this] { export_visible_plot_data(); });
    connect(chart_tab->toolbar, &NavigationToolbar::save_requested, this, [this] { export_plot_png(); });
    // This fires for a range set by code as well as by the user, which is why plot_selected and
    // _clear_plot raise _suppress_zoom_callbacks around their own changes.
    connect(plot->xAxis, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), this,
            [this](const QCPRange&) { _on_plot_xlim_changed(); });
    connect(plot, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) { _on_pick_legend(item); });
    connect(plot, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::RightButton) _show_plot_context_menu(event->globalPosition().toPoint());
        else _on_plot_mouse_click(event);
    });
    connect(plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { _on_plot_mouse_move(event); });
    // QCustomPlot has no signal for the pointer leaving it, so eventFilter watches for that event.
    plot->installEventFilter(this);
    chart_tab->show_empty_chart(qtr("chart_no_data_title"), qtr("chart_timeline"), qtr("chart_value"));
}

// Only observes: the base class's answer is returned, so the plot still receives its Leave event.
bool VeltaroApp::eventFilter(QObject* watched, QEvent* event) {
    if (chart_tab && watched == chart_tab->plot && event->type() == QEvent::Leave) _on_plot_mouse_leave();
    return QMainWindow::eventFilter(watched, event);
}

// Collects what the drawn chart says about the zoom. The view and the curve map it reads are
// filled together by plot_selected and emptied together by _clear_plot. The full extent stays
// empty when the drawn X had no finite value.
ChartZoom VeltaroApp::_chart_zoom() const {
    ChartZoom zoom;
    zoom.last_plot_x_label = _last_plot_x_label;
    zoom.chart_drawn = _active_plot_view.has_value();
    std::optional<XLimits> full;
    if (_full_plot_xlim) full = XLimits{_full_plot_xlim->first, _full_plot_xlim->second};
    QCPRange r = chart_tab->plot->xAxis->range();
    zoom.bounds = get_plot_zoom_bounds(!_plot_line_map.empty(), full, XLimits{r.lower, r.upper});
    return zoom;
}

// Without the plot's zoom the view covers all rows, which plot_selected needs, or a redraw while
// zoomed in would lose the rows outside. The zoom is a local object, so its pointer holds only for
// the call.
ActiveView VeltaroApp::_get_active_view(bool apply_plot_zoom) const {
    std::string x_text = x_combo ? x_combo->currentText().toStdString() : std::string();
    if (!apply_plot_zoom) return get_active_view(df, timeline_candidates, x_text);
    ChartZoom zoom = _chart_zoom();
    return get_active_view(df, timeline_candidates, x_text, &zoom);
}

// Empties the plot and all that describes the last drawing. The maps hold plain pointers to curves
// and legend items, so they have to go together with the plot area. Clearing the visibility means
// the next drawing starts with every curve shown. _last_plot_columns and _last_plot_x_label are
// left to the caller.
void VeltaroApp::_clear_plot(const QString& title) {
    _suppress_zoom_callbacks = true;
    chart_tab->clear_plot_area(0.25);
    chart_tab->use_date_axis(false);
    chart_tab->set_labels(title, qtr("chart_timeline"), qtr("chart_value"));
    _suppress_zoom_callbacks = false;
    _legend_toggle_map.clear();
    _plot_line_map.clear();
    _plot_curve_values.clear();
    _plot_visibility.clear();
    _plot_shared_x.reset();
    _active_plot_view.reset();
    _full_plot_xlim.reset();
    _active_range_description = std::string(FULL_RANGE_TOKEN);
    _update_active_range_label();
    _clear_point_annotation(false);
    chart_tab->plot->replot(QCustomPlot::rpQueuedReplot);
}

// Builds the unzoomed view, leaves early through _clear_plot when there is nothing to draw, and
// otherwise replaces the curves, the members that describe them, the legend, the ranges and the
// toolbar's history. The zoom callbacks stay suppressed meanwhile, and one explicit refresh at the
// end takes their place.
void VeltaroApp::plot_selected() {
    if (!df) return;
    QCustomPlot* plot = chart_tab->plot;
    ActiveView view;
    try {
        view = _get_active_view(false);
    } catch (const RangeValueError&) {
        _last_plot_columns.clear();
        _clear_plot("Ansicht konnte nicht aufgebaut werden");
        _refresh_active_table();
        set_status(qtr("status_view_failed"));
        return;
    }
    // A copy, because the view is moved into _active_plot_view before the label is used for the
    // last time.
    const std::string x_label = view.x_label;
    std::vector<std::string> selected = _get_selected_y_cols();
    auto empty_exit = [&](const char* reason) {
        _last_plot_columns.clear();
        _last_plot_x_label = x_label;
        _clear_plot(qtr(reason));
        _refresh_active_table();
    };
    if (selected.empty()) return empty_exit("plot_reason_no_y");
    if (view.empty()) {
        empty_exit("plot_reason_no_visible_data");
        _update_info_panel();
        set_status(tr("status_no_data_visible", {{"range", range_text(translator_, view.range_text)}}));
        return;
    }
    _current_x_is_datetime = view.mode == "datetime";

    std::optional<QCPRange> kept_x;
    // Read before the plot is cleared, while the map still tells whether curves were drawn. The
    // range is kept only for the same X column, since its numbers mean nothing on another one.
    if (!_plot_line_map.empty() && _last_plot_x_label == x_label) kept_x = plot->xAxis->range();

    _suppress_zoom_callbacks = true;
    chart_tab->clear_plot_area(0.3);
    _clear_point_annotation(false);
    std::map<std::string, bool> previous_visibility = _plot_visibility;

    std::vector<double> shared_x = series_to_plot_numbers(view.timeline, view.mode);
    const bool sorted = is_ascending_finite(shared_x);
    _plot_shared_x_ascending = sorted;
    const QVector<double> keys(shared_x.begin(), shared_x.end());
    // Ascending X draws as a graph (fast, with adaptive sampling); any other X
    // as a curve that joins the rows in their own order, as they were recorded.
    // Both leave a gap at a missing value.
    QVector<double> order;
    if (!sorted) {
        // The row number serves as the curve's parameter. X values 5, 3, 4 get the parameters 0,
        // 1, 2 and are joined in that order, where a graph would sort them to 3, 4, 5.
        order.resize(keys.size());
        std::iota(order.begin(), order.end(), 0.0);
    }
    std::vector<std::pair<std::string, QCPAbstractPlottable*>> curves;
    std::vector<std::vector<double>> curve_values;
    std::vector<std::string> drawn;
    for (const std::string& name : selected) {
        const Column* column = view.source->find(name);
        // Such a column is skipped, so fewer curves than selected names may be drawn, and
        // _last_plot_columns records just the drawn ones.
        if (!column || !column->is_numeric()) continue;
        std::vector<double> values(view.rows.size());
        // view.rows leads from a position in the view to a row of the source: with rows 4 and 7,
        // values[0] comes from row 4. Position i thus matches keys[i].
        for (std::size_t i = 0; i < view.rows.size(); ++i) values[i] = column->number_at(view.rows[i]);
        const QVector<double> drawn_values(values.begin(), values.end());
        QCPAbstractPlottable* curve = nullptr;
        if (sorted) {
            QCPGraph* graph = plot->addGraph();
            graph->setLineStyle(QCPGraph::lsLine);
            graph->setScatterStyle(QCPScatterStyle::ssNone);
            // The last argument promises that the keys already ascend, which spares a sort.
            // QCustomPlot searches the data by key, so a false promise would break the drawing.
            graph->setData(keys, drawn_values, true);
            curve = graph;
        } else {
            auto* path = new QCPCurve(plot->xAxis, plot->yAxis);
            path->setScatterStyle(QCPScatterStyle::ssNone);
            path->setData(order, keys, drawn_values, true);
            curve = path;
        }
        curve->setName(QString::fromStdString(name));
        // The index counts drawn curves, so skipped columns use up no colour. The eleventh curve
        // has index 10 and takes the first colour again.
        QPen pen(CURVE_COLOURS[curves.size() % std::size(CURVE_COLOURS)], CURVE_WIDTH);
        // Cosmetic pens keep the width in screen pixels and render fast at any scale.
        pen.setCosmetic(true);
        curve->setPen(pen);
        // Visibility carries over by name, so a hidden curve stays hidden after a redraw. A column
        // left out of one drawing is forgotten and returns visible.
        auto it = previous_visibility.find(name);
        curve->setVisible(it == previous_visibility.end() ? true : it->second);
        curves.emplace_back(name, curve);
        curve_values.push_back(std::move(values));
        drawn.push_back(name);
    }
    // The member maps still describe the previous drawing at this point, and empty_exit empties
    // them through _clear_plot.
    if (curves.empty()) {
        _suppress_zoom_callbacks = false;
        return empty_exit("plot_reason_no_plottable");
    }

    QString title = current_file.empty() ? qtr("generic_file_name")
                                         : QFileInfo(QString::fromStdString(current_file)).fileName();
    QString axis_name = x_label == "Time_s" ? "Zeit (s)" : x_label == "Time_ms" ? "Zeit (ms)" : QString::fromStdString(x_label);
    chart_tab->use_date_axis(_current_x_is_datetime);
    chart_tab->set_labels(title, axis_name, qtr("chart_value"));

    // The curves and their values are parallel lists: entry i of _plot_curve_values belongs to
    // entry i of _plot_line_map, and each value list runs along _plot_shared_x.
    _plot_line_map = curves;
    _plot_curve_values = std::move(curve_values);
    _plot_shared_x = shared_x;
    _plot_visibility.clear();
    for (auto& [name, curve] : curves) _plot_visibility[name] = curve->visible();
    _active_range_description = view.range_text;
    _legend_toggle_map.clear();

    _full_plot_xlim.reset();
    if (auto extent = finite_extent(shared_x)) _full_plot_xlim = std::make_pair(extent->left, extent->right);

    plot->legend->setVisible(true);
    plot->legend->setIconSize(32, 14);
    for (auto& [name, curve] : curves) {
        auto* item = new CurveLegendItem(plot->legend, curve);
        plot->legend->addItem(item);
        _legend_toggle_map[item] = curve;
    }
    _sync_legend_alpha();

    // Hidden curves count too, so showing one later needs no new range. The padding is a twentieth
    // on each side: 0 to 200 becomes -10 to 210.
    plot->yAxis->rescale(false);
    QCPRange y = plot->yAxis->range();
    double pad = y.size() > 0 ? y.size() * 0.05 : 0.5;
    plot->yAxis->setRange(y.lower - pad, y.upper + pad);
    // Home is the whole extent of the data, also when the zoom is kept.
    QCPRange home_x = plot->xAxis->range();
    if (_full_plot_xlim) {
        double a = _full_plot_xlim->first, b = _full_plot_xlim->second;
        // QCustomPlot ignores a range without width, so a single X value is widened on both sides:
        // 7 on a plain axis becomes 6.5 to 7.5.
        if (a == b) { a -= _current_x_is_datetime ? 1.0 / 24 : 0.5; b += _current_x_is_datetime ? 1.0 / 24 : 0.5; }
        home_x = QCPRange(a, b);
    }
    plot->xAxis->setRange(kept_x ? *kept_x : home_x);
    // Has to follow both range changes, because the corner search turns data into pixels with the
    // current ranges.
    plot->axisRect()->insetLayout()->setInsetAlignment(0, best_legend_corner(plot));
    chart_tab->toolbar->reset_history(home_x, plot->yAxis->range());
    // The kept zoom becomes the second entry, so back and home both lead to the whole extent. If
    // it equals home, nothing is added.
    if (kept_x) chart_tab->toolbar->push_current_view();
    _suppress_zoom_callbacks = false;
    plot->replot(QCustomPlot::rpQueuedReplot);

    _active_plot_view = std::move(view);
    _last_plot_columns = drawn;
    _last_plot_x_label = x_label;
    // Runs after the view and the label are stored, since _chart_zoom reads both.
    _refresh_after_zoom_change();

    int visible = 0;
    for (auto& [name, graph] : _plot_line_map) visible += graph->visible();
    set_status(tr("status_plot_updated",
                  {{"count", std::to_string(_plot_line_map.size())},
                   {"visible", std::to_string(visible)},
                   {"range", range_text(translator_, _active_range_description)},
                   {"rows", count_text(std::int64_t(_active_plot_view->size()))}}));
}

} // namespace veltaro::ui
