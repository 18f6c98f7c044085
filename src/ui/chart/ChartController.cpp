#include "ui/chart/ChartController.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <algorithm>
#include <cassert>

#include "core/chart/ChartEvents.h"
#include "core/chart/ReadoutSearch.h"
#include "core/chart/ReadoutText.h"
#include "ui/OffThreadRelease.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PaneStack.h"
#include "ui/chart/RightAxis.h"

namespace veltaro::ui {

namespace {

// Tall enough for a few ticks and a legend entry or two.
constexpr int STACKED_MINIMUM_HEIGHT = 120;
// How near the pointer an event's line must be for the readout to name it.
constexpr double EVENT_REACH_PIXELS = 8;

} // namespace

ChartController::ChartController(ChartTab* tab, const Translator& translator, QObject* parent)
    : QObject(parent), tab_(tab), plot_(tab->plot), tr_(translator), cursors_(tab->plot, tab->cursor_table, translator),
      readout_(tab->plot), event_markers_(new EventMarkers(tab->plot, tab->plot->axisRect())) {
    ChartPlot* p = plot_;
    margin_group_ = new QCPMarginGroup(p);
    connect(p->xAxis, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), this, [this](const QCPRange&) {
        share_x_from(plot_);
        on_xlim_changed();
    });
    connect(p, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* event) {
                // The plot reports clicks of any button; the right one opens the entry's menu.
                if (event->button() == Qt::LeftButton) toggle_from_legend(item);
            });
    connect(p, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        const bool takes_cursor = event->button() == Qt::LeftButton && !navigation_tool_active() &&
                                  cursors_.press(event->position().toPoint());
        if (takes_cursor) return;
        if (event->button() != Qt::RightButton) on_mouse_click(event);
        on_pane_press(plot_, event);
    });
    connect(p, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { on_mouse_move(event); });
    connect(p, &QCustomPlot::mouseRelease, this, [this](QMouseEvent*) { cursors_.release(); });
    // A click on the chart takes the keys from the control used last, whose
    // arrow keys would otherwise still step through its entries.
    p->setFocusPolicy(Qt::ClickFocus);
    p->installEventFilter(this);
}

QString ChartController::qtr(std::string_view key, const TrArgs& values) const {
    return QString::fromStdString(tr_.tr(key, values));
}

bool ChartController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::Leave) on_mouse_leave();
    if (watched == plot_ && event->type() == QEvent::ToolTip) {
        // Only an elided event text has a tooltip: its whole text.
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = event_markers_->tooltip_at(help->pos());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), text, plot_);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

ChartZoom ChartController::zoom() const {
    QCPRange r = plot()->xAxis->range();
    return chart_zoom(last_x_label_, drawn_.view.has_value(), drawn_.x.full_xlim, XLimits{r.lower, r.upper});
}

// ---- drawing ----

const std::vector<double>& ChartController::shared_x() const {
    static const std::vector<double> none;
    return drawn_.x.numbers ? *drawn_.x.numbers : none;
}

std::vector<ChartPlot*> ChartController::pane_plots() const {
    std::vector<ChartPlot*> plots{plot_};
    plots.insert(plots.end(), lower_panes_.begin(), lower_panes_.end());
    return plots;
}

std::vector<std::string> ChartController::last_plot_columns() const {
    std::vector<std::string> names;
    for (const DrawnCurve& c : drawn_.curves) names.push_back(c.name);
    return names;
}

ChartPlan ChartController::plan(const ActiveView& view, const std::vector<std::string>& selected) const {
    const bool same_x = drawn_.view && drawn_.x.numbers && same_rows_and_x(*drawn_.view, view);
    return plan_redraw(view, selected, same_x ? &drawn_.x : nullptr);
}

void ChartController::clear(const QString& title) {
    suppress_zoom_callbacks_ = true;
    plot()->show_empty({title, qtr("chart_timeline"), qtr("chart_value")});
    suppress_zoom_callbacks_ = false;
    DrawnChart old = std::exchange(drawn_, DrawnChart{});
    model_ = {};
    target_pane_ = 0;
    fit_pane_count(1);
    release_off_thread({std::make_shared<const DrawnChart>(std::move(old))});
    cursors_.turn_off();
    set_active_range(std::string(FULL_RANGE_TOKEN));
    readout_.clear(false);
    event_markers_->clear();
    plot()->replot(QCustomPlot::rpQueuedReplot);
}

void ChartController::draw_nothing(const QString& reason, const ActiveView* view, const ChartPlan* plan) {
    assert(!plan || view);
    if (view) last_x_label_ = view->x_label;
    const bool found_rows = plan && plan->outcome == RedrawOutcome::NothingPlottable;
    if (found_rows) x_is_datetime_ = plan->datetime;
    clear(reason);
}

void ChartController::draw(ActiveView view, ChartPlan plan, const ChartLabels& labels) {
    assert(plan.outcome == RedrawOutcome::Curves);
    ChartPlot* p = plot();
    std::optional<QCPRange> kept_x;
    if (!curves().empty() && last_x_label_ == view.x_label) kept_x = p->xAxis->range();

    suppress_zoom_callbacks_ = true;
    const std::map<std::string, bool> previous = curves().visibility();
    readout_.clear(false);
    follow_drawn_channels(model_, plan.drawn, target_pane_);
    DrawnChart next;
    next.panes = plan_panes(model_, plan.drawn, labels.y.toStdString());
    // The old curves' plottables go with the plot's drawing: nothing may read
    // them past it. What the old drawing held is freed once they are gone.
    DrawnChart old = std::exchange(drawn_, DrawnChart{});
    fit_pane_count(next.panes.size());
    const std::vector<ChartPlot*> plots = pane_plots();
    StackDrawn drawn = draw_panes(plots, plots.size() > 1 ? margin_group_ : nullptr, view, plan, next.panes, labels,
                                  previous, kept_x);
    release_off_thread({std::make_shared<const DrawnChart>(std::move(old))});
    next.pane_curves = std::move(drawn.curves);
    for (const std::string& name : plan.drawn)
        for (const CurveSet& pane : next.pane_curves)
            if (const DrawnCurve* c = pane.find(name)) next.curves.add(*c);
    next.x = std::move(plan.x);
    active_range_ = view.range_text;
    tab_->toolbar->reset_history(drawn.home_x, p->yAxis->range());
    if (kept_x) tab_->toolbar->push_current_view();
    suppress_zoom_callbacks_ = false;
    replot_panes();

    last_x_label_ = view.x_label;
    x_is_datetime_ = plan.datetime;
    next.view = std::move(view);
    drawn_ = std::move(next);
    update_events();
    cursors_.redraw(cursor_context());
}

// ---- events ----

void ChartController::update_events() {
    const bool drawn = drawn_.view && drawn_.x.numbers && !curves().empty();
    event_markers_->set_events(drawn && !event_column_.empty()
                                   ? chart_events(*drawn_.view, *drawn_.x.numbers, event_column_)
                                   : std::vector<ChartEvent>{});
    event_markers_->setVisible(events_shown_);
    plot()->replot(QCustomPlot::rpQueuedReplot);
}

void ChartController::set_event_column(std::string name) {
    event_column_ = std::move(name);
    update_events();
}

void ChartController::set_events_shown(bool on) {
    events_shown_ = on;
    if (!on && readout_.shown()) readout_.clear(false);
    update_events();
}

// ---- active range ----

void ChartController::show_active_range() {
    tab_->active_range_label->setText(qtr("active_range_prefix", {{"range", range_text(tr_, active_range_)}}));
}

void ChartController::set_active_range(std::string description) {
    active_range_ = std::move(description);
    show_active_range();
}

void ChartController::reset_range_state() {
    drawn_.x.full_xlim.reset();
    suppress_zoom_callbacks_ = false;
    zoom_refresh_pending_ = false;
    set_active_range(std::string(FULL_RANGE_TOKEN));
}

void ChartController::start_new_file() {
    model_ = {};
    target_pane_ = 0;
    cursors_.turn_off();
    events_shown_ = true;
}

void ChartController::on_xlim_changed() {
    if (suppress_zoom_callbacks_ || curves().empty() || zoom_refresh_pending_) return;
    zoom_refresh_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        zoom_refresh_pending_ = false;
        emit zoom_changed();
    });
}

bool ChartController::show_full_extent() {
    const std::optional<XLimits>& full = drawn_.x.full_xlim;
    if (curves().empty() || !full) {
        set_active_range(std::string(FULL_RANGE_TOKEN));
        return false;
    }
    suppress_zoom_callbacks_ = true;
    plot()->xAxis->setRange(full->left, full->right);
    replot_panes();
    suppress_zoom_callbacks_ = false;
    return true;
}

// ---- visibility ----

void ChartController::after_visibility_change(bool status) {
    plot()->keep_legend_spot();
    for (ChartPlot* pane : pane_plots()) {
        QCPLegend* legend = pane->legend;
        if (!legend || !legend->visible()) continue;
        for (int i = 0; i < legend->itemCount(); ++i) {
            auto* item = dynamic_cast<CurveLegendItem*>(legend->item(i));
            if (!item) continue;
            const DrawnCurve* curve = curves().find(item->curve());
            item->set_faded(curve && !curve->visible());
        }
    }
    // The open menu's series ticks follow the curves.
    for (QAction* a : tab_->plot_context_menu->actions()) {
        if (!a->isCheckable() || !a->data().isValid()) continue;
        const DrawnCurve* curve = curves().find(a->data().toString().toStdString());
        QSignalBlocker block(a);
        if (curve) a->setChecked(curve->visible());
    }
    cursors_.refresh(cursor_context());
    // With two value axes each one frames its shown curves.
    for (ChartPlot* pane : pane_plots())
        if (right_axis_in_use(*pane)) fit_value_axes(*pane);
    replot_panes();
    if (status)
        emit status_message(qtr("status_visible_curves", {{"visible", std::to_string(curves().visible_count())},
                                                          {"total", std::to_string(curves().size())}}));
}

void ChartController::toggle_from_legend(QCPAbstractLegendItem* item) {
    auto* entry = dynamic_cast<CurveLegendItem*>(item);
    const DrawnCurve* curve = entry ? drawn_.curves.find(entry->curve()) : nullptr;
    if (!curve) return;
    const bool shown = !curve->visible();
    drawn_.curves.set_visible(curve->name, shown);
    if (!shown && readout_.anchor() == curve->name) readout_.clear(false);
    after_visibility_change(false);
}

void ChartController::set_series_visible(const std::string& name, bool visible) {
    if (!drawn_.curves.set_visible(name, visible)) return;
    if (!visible && readout_.anchor() == name) readout_.clear(false);
    after_visibility_change(true);
}

void ChartController::set_all_visible(bool visible) {
    drawn_.curves.set_all_visible(visible);
    if (!visible) readout_.clear(false);
    after_visibility_change(true);
}

void ChartController::show_context_menu(const QPoint& global_pos) {
    if (curves().empty()) return;
    QMenu* menu = tab_->plot_context_menu;
    menu->clear();
    auto add_switch = [&](const char* key, bool on, void (ChartController::*apply)(bool)) {
        QAction* a = menu->addAction(qtr(key));
        a->setCheckable(true);
        a->setChecked(on);
        connect(a, &QAction::toggled, this, [this, apply](bool checked) { (this->*apply)(checked); });
    };
    add_switch("ctx_plot_hover", readout_.on_hover, &ChartController::set_readout_on_hover);
    add_switch("ctx_plot_click", readout_.on_click, &ChartController::set_readout_on_click);
    add_switch("ctx_plot_all_series", readout_.all_series, &ChartController::set_readout_all_series);
    menu->addAction(qtr("ctx_plot_clear_marker"), this, [this] { readout_.clear(true); });
    menu->addAction(qtr("export_visible_plot"), this, [this] { emit export_visible_requested(); });
    menu->addSeparator();
    menu->addAction(qtr("ctx_plot_show_all"), this, [this] { set_all_visible(true); });
    menu->addAction(qtr("ctx_plot_hide_all"), this, [this] { set_all_visible(false); });
    menu->addSeparator();
    for (const DrawnCurve& curve : curves()) {
        const std::string& name = curve.name;
        QAction* a = menu->addAction(QString::fromStdString(name));
        a->setCheckable(true);
        a->setChecked(curve.visible());
        a->setData(QString::fromStdString(name));
        connect(a, &QAction::toggled, this, [this, name](bool on) { set_series_visible(name, on); });
    }
    menu->addSeparator();
    add_switch("ctx_plot_cursors", cursors_.on(), &ChartController::set_cursors);
    if (!event_column_.empty()) add_switch("ctx_plot_events", events_shown_, &ChartController::set_events_shown);
    QMenu* right = menu->addMenu(qtr("ctx_plot_right_axis"));
    for (const DrawnCurve& curve : curves()) {
        const std::string& name = curve.name;
        QAction* a = right->addAction(QString::fromStdString(name));
        a->setCheckable(true);
        a->setChecked(on_right_axis(name));
        connect(a, &QAction::toggled, this, [this, name](bool on) { set_on_right_axis(name, on); });
    }
    menu->addAction(qtr("ctx_channel_add"), this, [this] { emit channel_add_requested(); });
    menu->popup(global_pos);
}

void ChartController::show_legend_menu(const std::string& name, const QPoint& global_pos) {
    QMenu* menu = tab_->plot_context_menu;
    menu->clear();
    QAction* a = menu->addAction(qtr("ctx_plot_right_axis"));
    a->setCheckable(true);
    a->setChecked(on_right_axis(name));
    connect(a, &QAction::toggled, this, [this, name](bool on) { set_on_right_axis(name, on); });
    menu->addSeparator();
    const std::size_t count = model_.panes.size();
    const std::size_t here = pane_of(model_, name).value_or(0);
    menu->addAction(qtr("ctx_plot_new_pane"), this, [this, name, count] { move_to_pane(name, count); });
    for (std::size_t k = 0; k < count; ++k) {
        if (k == here) continue;
        menu->addAction(qtr("ctx_plot_to_pane", {{"n", std::to_string(k + 1)}}), this,
                        [this, name, k] { move_to_pane(name, k); });
    }
    if (count > 1) menu->addAction(qtr("ctx_plot_remove_pane"), this, [this, here] { remove_pane(here); });
    menu->popup(global_pos);
}

// ---- panes ----

void ChartController::rearrange(const std::function<bool(ChartModel&)>& change) {
    if (curves().empty() || !change(model_)) return;
    target_pane_ = std::min(target_pane_, model_.panes.size() - 1);
    emit redraw_requested();
}

void ChartController::move_to_pane(const std::string& name, std::size_t to) {
    rearrange([&](ChartModel& m) { return veltaro::move_to_pane(m, name, to); });
}

void ChartController::remove_pane(std::size_t index) {
    rearrange([&](ChartModel& m) { return veltaro::remove_pane(m, index); });
}

void ChartController::on_pane_press(const ChartPlot* pane, QMouseEvent* event) {
    const std::vector<ChartPlot*> plots = pane_plots();
    target_pane_ = std::size_t(std::find(plots.begin(), plots.end(), pane) - plots.begin());
    if (event->button() != Qt::RightButton) return;
    if (const DrawnCurve* entry = legend_curve_at(*pane, event->position().toPoint()))
        show_legend_menu(entry->name, event->globalPosition().toPoint());
    else show_context_menu(event->globalPosition().toPoint());
}

ChartPlot* ChartController::add_lower_pane() {
    auto* pane = new ChartPlot(tab_->pane_split);
    pane->setMinimumHeight(STACKED_MINIMUM_HEIGHT);
    tab_->pane_split->addWidget(pane);
    // The wheel zooms the shared X axis from any pane.
    pane->setInteraction(QCP::iRangeZoom, true);
    pane->axisRect()->setRangeZoom(Qt::Horizontal);
    connect(pane->xAxis, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), this,
            [this, pane](const QCPRange&) { share_x_from(pane); });
    connect(pane, &QCustomPlot::legendClick, this, [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) toggle_from_legend(item);
    });
    connect(pane, &QCustomPlot::mousePress, this, [this, pane](QMouseEvent* event) { on_pane_press(pane, event); });
    return pane;
}

void ChartController::fit_pane_count(std::size_t count) {
    assert(count >= 1);
    const bool changes = lower_panes_.size() != count - 1;
    while (lower_panes_.size() > count - 1) {
        ChartPlot* gone = lower_panes_.back();
        lower_panes_.pop_back();
        // Out of the margins' reckoning at once; deleted once its events are done.
        gone->axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, nullptr);
        gone->hide();
        gone->deleteLater();
    }
    while (lower_panes_.size() < count - 1) lower_panes_.push_back(add_lower_pane());
    if (count == 1) plot_->axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, nullptr);
    // Stacked panes share the chart's height: each may be lower than the chart alone.
    plot_->setMinimumHeight(count == 1 ? ChartPlot::MINIMUM_SIZE.height() : STACKED_MINIMUM_HEIGHT);
    if (!changes) return;
    // A new arrangement shares the height equally.
    QSplitter* split = tab_->pane_split;
    const int share = std::max(1, split->height() / int(count));
    split->setSizes(QList<int>(qsizetype(count), share));
}

void ChartController::share_x_from(const ChartPlot* source) {
    if (sharing_x_) return;
    sharing_x_ = true;
    const QCPRange range = source->xAxis->range();
    bool moved = false;
    for (ChartPlot* pane : pane_plots()) {
        if (pane == source || pane->xAxis->range() == range) continue;
        pane->xAxis->setRange(range);
        moved = true;
    }
    if (moved) replot_panes();
    sharing_x_ = false;
}

void ChartController::replot_panes() {
    const std::vector<ChartPlot*> plots = pane_plots();
    // A pane's margins follow the tick labels of all panes: each pane works
    // out its ticks for its present ranges before any of them is laid out.
    if (plots.size() > 1)
        for (ChartPlot* pane : plots) pane->plotLayout()->update(QCPLayoutElement::upPreparation);
    for (ChartPlot* pane : plots) pane->replot(QCustomPlot::rpQueuedReplot);
}

const DrawnCurve* ChartController::legend_curve_at(const QCustomPlot& plot, const QPoint& pos) const {
    QCPLegend* legend = plot.legend;
    if (!legend || !legend->visible()) return nullptr;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* item = dynamic_cast<CurveLegendItem*>(legend->item(i));
        if (item && item->rect().contains(pos)) return curves().find(item->curve());
    }
    return nullptr;
}

bool ChartController::on_right_axis(const std::string& name) const {
    const CurveSlot* slot = slot_of(model_, name);
    return slot && slot->side == AxisSide::Right;
}

void ChartController::set_on_right_axis(const std::string& name, bool on) {
    if (!curves().find(name)) return;
    set_axis_side(model_, name, on ? AxisSide::Right : AxisSide::Left);
    drawn_.panes = plan_panes(model_, last_plot_columns(), drawn_.panes.front().left_title);
    const std::size_t k = pane_of(model_, name).value_or(0);
    ChartPlot* p = pane_plots()[k];
    place_curves_on_axes(*p, drawn_.pane_curves[k], drawn_.panes[k]);
    // The curve left one axis for the other: both frame their curves anew.
    fit_value_axes(*p);
    readout_.clear(false);
    tab_->toolbar->push_current_view();
    replot_panes();
}

// ---- point readout ----

std::string ChartController::readout_mode_text() const {
    return tr_.tr(readout_.all_series ? "mode_all_series" : "mode_nearest_series");
}

void ChartController::status_readout_mode() {
    if (readout_.on_hover) emit status_message(qtr("status_point_hover_on", {{"mode", readout_mode_text()}}));
    else if (readout_.on_click) emit status_message(qtr("status_point_click_on", {{"mode", readout_mode_text()}}));
}

void ChartController::switch_readout_trigger(bool& trigger, bool& other, bool on) {
    trigger = on;
    if (on) {
        // Click and hover exclude each other.
        other = false;
        status_readout_mode();
        return;
    }
    readout_.clear(true);
    if (!other) emit status_message(qtr("status_point_info_off"));
}

void ChartController::set_readout_on_click(bool on) { switch_readout_trigger(readout_.on_click, readout_.on_hover, on); }

void ChartController::set_readout_on_hover(bool on) { switch_readout_trigger(readout_.on_hover, readout_.on_click, on); }

void ChartController::set_readout_all_series(bool on) {
    readout_.all_series = on;
    if (readout_.shown()) readout_.clear(true);
    status_readout_mode();
}

bool ChartController::inside_plot_area(const QPoint& pos) const {
    return plot()->axisRect()->rect().contains(pos);
}

void ChartController::on_mouse_click(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !readout_.on_click) return;
    QPoint pos = event->position().toPoint();
    if (!inside_plot_area(pos)) return;
    update_readout_at(pos);
}

CursorContext ChartController::cursor_context() const {
    return {SharedX{shared_x(), drawn_.x.ascending}, x_is_datetime_, curves().plotted(), last_x_label_};
}

bool ChartController::navigation_tool_active() const {
    return tab_->toolbar->pan_action->isChecked() || tab_->toolbar->zoom_action->isChecked();
}

void ChartController::set_cursors(bool on) {
    if (on == cursors_.on()) return;
    if (on && !curves().empty()) cursors_.turn_on(cursor_context());
    else cursors_.turn_off();
}

void ChartController::on_mouse_move(QMouseEvent* event) {
    if (cursors_.dragging()) cursors_.drag_to(event->position().toPoint(), cursor_context());
    if (!readout_.on_hover) return;
    QPoint pos = event->position().toPoint();
    if (!inside_plot_area(pos)) {
        // Over the axes or the legend margin the pointer has left the plot area
        // while still inside the widget.
        if (pending_hover_pos_ || readout_.shown()) on_mouse_leave();
        return;
    }
    // Many motions arrive per repaint; the newest position is searched once.
    pending_hover_pos_ = pos;
    if (hover_search_pending_) return;
    hover_search_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        hover_search_pending_ = false;
        if (readout_.on_hover && pending_hover_pos_) update_readout_at(*pending_hover_pos_);
    });
}

void ChartController::on_mouse_leave() {
    pending_hover_pos_.reset();
    if (readout_.on_hover) readout_.clear(true);
}

void ChartController::update_readout_at(const QPoint& pos) {
    std::optional<PointInfo> info = point_info_at(pos);
    if (!info) readout_.clear(true);
    else show_point_info(*info, pos);
}

std::optional<PointInfo> ChartController::point_info_at(const QPoint& pos) const {
    if (curves().empty() || !drawn_.view) return std::nullopt;
    const ChartPlot* p = plot();
    double x = p->xAxis->pixelToCoord(pos.x());
    double y = p->yAxis->pixelToCoord(pos.y());
    SharedX shared{shared_x(), drawn_.x.ascending};
    // The readout tells the curves of the pane it is drawn on.
    const CurveSet& here = drawn_.pane_curves.front();
    std::vector<PlottedCurve> plotted = here.plotted();
    if (readout_.all_series) {
        std::vector<std::string> names;
        for (const DrawnCurve& c : here) names.push_back(c.name);
        return find_point_values_at_shared_x(shared, x_is_datetime_, x, names, plotted, *drawn_.view);
    }
    // Nearness is what the user sees: a curve on the right axis is scored in
    // the left axis's units, where it is drawn on screen, and tells its own value.
    const ValueMap right_on_left = right_axis_in_left_units(*p);
    for (PlottedCurve& c : plotted)
        if (on_right_axis(std::string(c.name))) c.drawn_at = right_on_left;
    return find_nearest_plot_point(shared, plotted, x, y, p->xAxis->range().size(), p->yAxis->range().size());
}

void ChartController::show_point_info(const PointInfo& info, const QPoint& pos) {
    std::string text = readout_text(info, last_x_label_, x_is_datetime_);
    if (events_shown_) {
        const QCPAxis* x_axis = plot()->xAxis;
        const double reach = EVENT_REACH_PIXELS * x_axis->range().size() / std::max(1, x_axis->axisRect()->width());
        const std::vector<ChartEvent>& events = event_markers_->events();
        if (std::optional<std::size_t> near = nearest_event(events, x_axis->pixelToCoord(pos.x()), reach))
            text.append("\n").append(tr_.tr("readout_event", {{"event", events[*near].text}}));
    }
    readout_.show(
        info, text,
        [this](const std::string& series) {
            const DrawnCurve* curve = curves().find(series);
            return curve ? curve->plottable->pen().color() : QColor(Qt::black);
        },
        [this](const std::string& series) { return value_axis_of(curves(), series, *plot()); });
}

} // namespace veltaro::ui
