/*
 * Turns mouse input on a stack of chart panes into zooming and panning, cursor, run and legend
 * drags, menus and the point readout. A press decides what begins: a cursor or run may claim it
 * outright, otherwise it can place a readout, arm a legend drag or ask for a menu. What it began
 * is held in run_drag_, entry_drag_, panning_ or cursors_; motion reads that state and release
 * ends it. Motion that no run or legend drag takes feeds the hover readout through pending_hover_.
 * Panes are addressed by their index in panes_, which has to match the order of the pane lists in
 * drawn_.
 */
#include "ui/chart/ChartPointer.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cassert>
#include <qcustomplot.h>

#include "core/chart/ChartEvents.h"
#include "core/chart/ReadoutSearch.h"
#include "core/chart/ReadoutText.h"
#include "ui/chart/AxisWheel.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/EventMarkers.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/RightAxis.h"

namespace veltaro::ui {

namespace {
// How near the pointer an event's line must be for the readout to name it.
constexpr double EVENT_REACH_PIXELS = 8;
} // namespace

ChartPointer::ChartPointer(const DrawnChart& drawn, ChartPlot* top, NavigationToolbar* toolbar,
                           QTableWidget* cursor_table, const Translator& translator, QObject* parent)
    : QObject(parent), drawn_(drawn), toolbar_(toolbar), tr_(translator), cursors_(top, cursor_table, translator) {
    // The first pane goes through set_panes like any later stack, so its event filter and
    // connections are made there too. The call sits in the body because it uses readout_ and
    // cursors_, which must be constructed by then.
    set_panes({top});
}

QString ChartPointer::qtr(std::string_view key, const TrArgs& values) const {
    return QString::fromStdString(tr_.tr(key, values));
}

// Takes the stack top first and never empty, as other methods use panes_.front() unchecked. Panes
// are compared with the old panes_ before it is replaced: one already there is not taken over
// again, since a second set of connections would handle each of its signals twice.
void ChartPointer::set_panes(std::vector<ChartPlot*> panes) {
    assert(!panes.empty());
    readout_.clear(false);
    // The pending hover holds an index into the old stack. A search already queued still runs, but
    // finds nothing pending and does nothing.
    pending_hover_.reset();
    for (ChartPlot* pane : panes)
        if (std::find(panes_.begin(), panes_.end(), pane) == panes_.end()) take_over(pane);
    panes_ = std::move(panes);
    readout_.set_panes(panes_);
    cursors_.set_panes(panes_);
}

// The handlers capture the pane and look up its index when the signal arrives, not when they are
// connected, because a later set_panes can move the pane within the stack or drop it. Presses,
// motion and wheel turns of a dropped pane find no index and are ignored.
void ChartPointer::take_over(ChartPlot* pane) {
    // The wheel is the pointer's: QCustomPlot's own zoom would act on the pane alone.
    pane->setInteraction(QCP::iRangeZoom, false);
    // A click on the chart takes the keys from the control used last, whose
    // arrow keys would otherwise still step through its entries.
    pane->setFocusPolicy(Qt::ClickFocus);
    pane->installEventFilter(this);
    connect(pane, &QCustomPlot::mousePress, this, [this, pane](QMouseEvent* event) {
        if (std::optional<std::size_t> k = index_of(pane)) on_press(*k, event);
    });
    connect(pane, &QCustomPlot::mouseMove, this, [this, pane](QMouseEvent* event) {
        if (std::optional<std::size_t> k = index_of(pane)) on_move(*k, event);
    });
    connect(pane, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) { on_release(event); });
    connect(pane, &QCustomPlot::mouseWheel, this, [this, pane](QWheelEvent* event) {
        if (std::optional<std::size_t> k = index_of(pane)) on_wheel(*k, event);
    });
    connect(pane, &QCustomPlot::legendClick, this, [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* event) {
        // The plot reports clicks of any button; the right one opens the entry's menu.
        if (event->button() == Qt::LeftButton) emit legend_clicked(item);
    });
    connect(pane->selectionRect(), &QCPSelectionRect::accepted, this, [this] {
        // QCustomPlot applies the box zoom after this signal; record it once it has.
        QMetaObject::invokeMethod(this, [this] { toolbar_->push_current_view(); }, Qt::QueuedConnection);
    });
}

std::optional<std::size_t> ChartPointer::index_of(const QObject* pane) const {
    auto it = std::find(panes_.begin(), panes_.end(), pane);
    if (it == panes_.end()) return std::nullopt;
    return std::size_t(it - panes_.begin());
}

// Switching names off removes a readout on show, since its text may already hold an event line.
// Switching them on leaves the readout as it is until it is next built.
void ChartPointer::set_events_named(bool named) {
    events_named_ = named;
    if (!named && readout_.shown()) readout_.clear(false);
}

bool ChartPointer::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<std::size_t> k = index_of(watched);
    if (k && event->type() == QEvent::Leave) on_leave();
    if (k && event->type() == QEvent::ToolTip) {
        // Only an elided event text has a tooltip: its whole text.
        auto* help = static_cast<QHelpEvent*>(event);
        const EventMarkers* markers = EventMarkers::of(*panes_[*k]);
        const QString text = markers ? markers->tooltip_at(help->pos()) : QString();
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), text, panes_[*k]);
        // The tooltip event ends here, with or without a text, whereas a Leave event is only
        // observed and still passed on.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- presses, motion, wheel ----

bool ChartPointer::navigation_tool_active() const {
    return toolbar_->pan_action->isChecked() || toolbar_->zoom_action->isChecked();
}

// Sets the pane's modes afresh at each press. QCustomPlot emits mousePress before it starts its
// own selection box or axis drag, so what is chosen here already governs the press being handled.
void ChartPointer::choose_navigation(ChartPlot* pane, QMouseEvent* event) {
    // A press on the legend never starts a zoom box or a pan, so legend clicks still reach it.
    const bool on_legend =
        pane->legend && pane->legend->visible() && pane->legend->selectTest(event->position(), false) >= 0;
    const bool left = event->button() == Qt::LeftButton;
    pane->setSelectionRectMode(toolbar_->zoom_action->isChecked() && !on_legend && left ? QCP::srmZoom
                                                                                        : QCP::srmNone);
    pane->setInteraction(QCP::iRangeDrag, toolbar_->pan_action->isChecked() && !on_legend);
    // Unlike the drag interaction above, this asks for the left button too: on_release records a
    // view in the toolbar whenever it is set.
    panning_ = toolbar_->pan_action->isChecked() && !on_legend && left;
}

// The order of the tests is the order of priority: a cursor under the pointer wins over a run, and
// a run over the readout and the legend. A press taken by a cursor or a run returns early, so it
// emits neither pane_pressed nor a menu request.
void ChartPointer::on_press(std::size_t pane, QMouseEvent* event) {
    ChartPlot* plot = panes_[pane];
    choose_navigation(plot, event);
    const QPoint pos = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    const bool takes_cursor = left && !navigation_tool_active() && cursors_.press(*plot, pos);
    if (takes_cursor) return;
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (left && alt && !navigation_tool_active())
        if (std::optional<std::size_t> run = run_near(pane, pos)) {
            // Keeps the X under the pointer at the press, in axis units; on_move measures the
            // shift from it.
            run_drag_ = RunDrag{*run, pane, plot->xAxis->pixelToCoord(pos.x())};
            return;
        }
    const bool clicks_readout = left && readout_.on_click && plot->axisRect()->rect().contains(pos);
    if (clicks_readout) update_readout_at(pane, pos);
    const DrawnCurve* entry = legend_curve_at(pane, pos);
    const QPoint global = event->globalPosition().toPoint();
    entry_drag_.reset();
    // Armed but not yet moving: a press that never travels far enough remains a click, and
    // on_release then drops nothing.
    if (left && entry) entry_drag_ = EntryDrag{entry->name, pane, global, false};
    emit pane_pressed(pane);
    if (event->button() != Qt::RightButton) return;
    if (entry) emit legend_menu_requested(entry->name, global);
    else emit chart_menu_requested(global);
}

// Works from global coordinates because during a drag Qt keeps sending the mouse events to the
// pane that was pressed, whichever pane the pointer is over. Hidden panes are passed over; between
// or outside the panes the result is none.
std::optional<std::size_t> ChartPointer::pane_at(const QPoint& global) const {
    for (std::size_t k = 0; k < panes_.size(); ++k)
        if (panes_[k]->isVisible() && panes_[k]->rect().contains(panes_[k]->mapFromGlobal(global))) return k;
    return std::nullopt;
}

void ChartPointer::on_move(std::size_t pane, QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (run_drag_) {
        const double x = panes_[run_drag_->pane]->xAxis->pixelToCoord(pos.x());
        // The shift is the whole distance since the press, not the step since the last motion, so
        // a receiver must not add the values up. A date axis counts days and the signal carries
        // seconds: from 10.0 to 10.5 gives 0.5 * 86400 = 43200. On a numeric axis the same drag
        // gives 0.5.
        emit run_dragged(run_drag_->run, (x - run_drag_->start_x) * (drawn_.datetime ? 86400.0 : 1.0));
        return;
    }
    if (entry_drag_ && !entry_drag_->moving) {
        // A shaking hand still clicks the entry.
        const int moved = (event->globalPosition().toPoint() - entry_drag_->start).manhattanLength();
        // The distance is horizontal plus vertical: with a start distance of 10, 6 pixels across
        // and 5 down make 11 and begin the drag. Once moving, the entry is not tested again, so
        // bringing it back near its start does not turn it into a click.
        entry_drag_->moving = moved >= QApplication::startDragDistance();
        if (entry_drag_->moving) {
            readout_.clear(true);
            // Without this a hover search already queued would bring the readout back during the
            // drag.
            pending_hover_.reset();
            for (ChartPlot* p : panes_) p->setCursor(Qt::ClosedHandCursor);
        }
    }
    if (entry_drag_ && entry_drag_->moving) return;
    if (cursors_.dragging()) cursors_.drag_to(*panes_[pane], pos, cursor_context());
    if (!readout_.on_hover) return;
    if (!panes_[pane]->axisRect()->rect().contains(pos)) {
        // Over the axes or the legend margin the pointer has left the plot area
        // while still inside the widget.
        if (pending_hover_ || readout_.shown()) on_leave();
        return;
    }
    // Many motions arrive per repaint; the newest position is searched once.
    pending_hover_ = PendingHover{pane, pos};
    // Only the first motion queues a search; those after it just overwrite pending_hover_. Five
    // motions before the event loop turns give one search, at the fifth position.
    if (hover_search_pending_) return;
    hover_search_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        hover_search_pending_ = false;
        // Both are tested again because hover may have been switched off, or the pointer may have
        // left, since the search was queued.
        if (readout_.on_hover && pending_hover_) update_readout_at(pending_hover_->pane, pending_hover_->pos);
    });
}

void ChartPointer::on_release(QMouseEvent* event) {
    cursors_.release();
    if (run_drag_) {
        // Cleared before the signal, so whatever handles it finds no run drag in progress.
        run_drag_.reset();
        emit run_drag_finished();
        return;
    }
    // A pan enters the view history once, when it ends, not at each motion. The zoom box is
    // recorded by the connection made in take_over.
    if (panning_) toolbar_->push_current_view();
    panning_ = false;
    std::optional<EntryDrag> drag = std::move(entry_drag_);
    // Moving from an optional leaves it holding a moved-from value, so it has to be emptied
    // explicitly or the next motion would still see a drag.
    entry_drag_.reset();
    if (!drag || !drag->moving) return;
    for (ChartPlot* p : panes_) p->unsetCursor();
    const std::optional<std::size_t> onto = pane_at(event->globalPosition().toPoint());
    // Dropping an entry on its own pane, or outside every pane, changes nothing.
    const bool onto_other_pane = onto && *onto != drag->from;
    if (onto_other_pane) emit curve_dropped(drag->curve, *onto);
}

void ChartPointer::on_wheel(std::size_t pane, QWheelEvent* event) {
    // The other panes follow the shared X axis; the wheel acts alike in every mode.
    zoom_by_wheel(*panes_[pane], *event, panes_.front()->xAxis, *toolbar_);
}

void ChartPointer::on_leave() {
    pending_hover_.reset();
    // A readout placed by a click stays when the pointer leaves; only one that follows the pointer
    // goes with it.
    if (!readout_.on_hover) return;
    readout_.clear(true);
    emit readout_row_changed(std::nullopt);
}

// Looks the entry's curve up among the current file's curves first, then among those of the runs.
// Null when the legend is hidden, no entry lies under the position, or the curve is in neither
// set.
const DrawnCurve* ChartPointer::legend_curve_at(std::size_t pane, const QPoint& pos) const {
    const QCPLegend* legend = panes_[pane]->legend;
    if (!legend || !legend->visible()) return nullptr;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* item = dynamic_cast<CurveLegendItem*>(legend->item(i));
        if (item && item->rect().contains(pos)) {
            const DrawnCurve* curve = drawn_.curves.find(item->curve());
            return curve ? curve : drawn_.run_curves.find(item->curve());
        }
    }
    return nullptr;
}

// Borrows the readout's nearest-point search, passing no point of the current file so that only
// runs' curves compete. The label found is a run curve's name, which leads back to the run's
// number.
std::optional<std::size_t> ChartPointer::run_near(std::size_t pane, const QPoint& pos) const {
    if (drawn_.empty() || pane >= drawn_.pane_run_curves.size()) return std::nullopt;
    const ChartPlot* p = panes_[pane];
    const DrawnChart::RunsPlotted runs = drawn_.plotted_runs(pane);
    const std::optional<PointInfo> nearest =
        readout_with_runs(std::nullopt, runs.runs, false, drawn_.datetime, p->xAxis->pixelToCoord(pos.x()),
                          p->yAxis->pixelToCoord(pos.y()), p->xAxis->range().size(), p->yAxis->range().size(), {});
    const DrawnCurve* curve = nearest ? drawn_.run_curves.find(nearest->label) : nullptr;
    return curve ? std::optional(curve->run) : std::nullopt;
}

// ---- point readout ----

std::string ChartPointer::readout_mode_text() const {
    return tr_.tr(readout_.all_series ? "mode_all_series" : "mode_nearest_series");
}

void ChartPointer::status_readout_mode() {
    if (readout_.on_hover) emit status_message(qtr("status_point_hover_on", {{"mode", readout_mode_text()}}));
    else if (readout_.on_click) emit status_message(qtr("status_point_click_on", {{"mode", readout_mode_text()}}));
}

// `trigger` and `other` are the readout's own two flags, passed by reference. The message that the
// readout is off is sent only when both are: set_readout_on_click(false) after
// set_readout_on_hover(true) clears the readout but stays silent, as hover is still on.
void ChartPointer::switch_readout_trigger(bool& trigger, bool& other, bool on) {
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

void ChartPointer::set_readout_on_click(bool on) { switch_readout_trigger(readout_.on_click, readout_.on_hover, on); }

void ChartPointer::set_readout_on_hover(bool on) { switch_readout_trigger(readout_.on_hover, readout_.on_click, on); }

void ChartPointer::set_readout_all_series(bool on) {
    readout_.all_series = on;
    // The text on show was built in the former mode; it is removed, not rebuilt.
    if (readout_.shown()) readout_.clear(true);
    status_readout_mode();
}

void ChartPointer::update_readout_at(std::size_t pane, const QPoint& pos) {
    std::optional<PointInfo> info = point_info_at(pane, pos);
    if (!info) readout_.clear(true);
    else show_point_info(pane, *info, pos);
    std::optional<std::size_t> row;
    // The nearest position counts within the drawn rows, and view->rows turns it into a row of the
    // source: with rows {10, 12, 15}, position 1 is row 12. The signal goes out without a row too,
    // so that listeners can drop their mark.
    if (info)
        if (std::optional<std::size_t> at = nearest_shared_x_position(drawn_.shared_x(), drawn_.datetime, info->x))
            row = drawn_.view->rows[*at];
    emit readout_row_changed(row);
}

// The reverse of update_readout_at: shows the top pane's values for a given source row, and does
// not itself emit readout_row_changed. Without a row, or with one that is not drawn, the readout
// is cleared.
void ChartPointer::show_readout_at_row(std::optional<std::size_t> row) {
    const std::vector<std::size_t>* rows = drawn_.empty() ? nullptr : &drawn_.view->rows;
    // The binary search needs the rows in ascending order. It returns the first row not below the
    // one asked for, hence the equality test: in {10, 12, 15}, asking for 13 lands on 15 and
    // counts as not drawn.
    const auto at = rows && row ? std::lower_bound(rows->begin(), rows->end(), *row) : std::vector<std::size_t>::const_iterator();
    const bool drawn = rows && row && at != rows->end() && *at == *row;
    std::optional<PointInfo> info;
    QPoint pos;
    if (drawn) {
        const double x = drawn_.x.numbers[std::size_t(at - rows->begin())];
        const CurveSet& here = drawn_.pane_curves.front();
        std::vector<std::string> names;
        for (const DrawnCurve& c : here) names.push_back(c.name);
        const std::vector<PlottedCurve> plotted = here.plotted();
        info = find_point_values_at_shared_x(drawn_.shared_x(), drawn_.datetime, x, names, plotted, *drawn_.view);
        const ChartPlot* top = panes_.front();
        // There is no pointer position here, so the readout is anchored at the row's X and half
        // the height of the plot area.
        pos = QPoint(int(std::lround(top->xAxis->coordToPixel(x))), top->axisRect()->rect().center().y());
    }
    if (info) show_point_info(0, *info, pos);
    else readout_.clear(true);
}

std::optional<PointInfo> ChartPointer::point_info_at(std::size_t pane, const QPoint& pos) const {
    // The index is checked against both lists, since the drawing and the stack of panes are held
    // separately.
    if (drawn_.empty() || pane >= drawn_.pane_curves.size() || pane >= panes_.size()) return std::nullopt;
    ChartPlot* p = panes_[pane];
    const double x = p->xAxis->pixelToCoord(pos.x());
    const double y = p->yAxis->pixelToCoord(pos.y());
    const SharedX shared = drawn_.shared_x();
    // The readout tells the curves of the pane it is drawn on.
    const CurveSet& here = drawn_.pane_curves[pane];
    std::vector<PlottedCurve> plotted = here.plotted();
    DrawnChart::RunsPlotted runs =
        drawn_.pane_run_curves.empty() ? DrawnChart::RunsPlotted{} : drawn_.plotted_runs(pane);
    const double x_span = p->xAxis->range().size(), y_span = p->yAxis->range().size();
    // With all series on, the current file's values are looked up by the pointer's X alone; its
    // height plays no part in that lookup.
    if (readout_.all_series) {
        std::vector<std::string> names;
        for (const DrawnCurve& c : here) names.push_back(c.name);
        return readout_with_runs(find_point_values_at_shared_x(shared, drawn_.datetime, x, names, plotted, *drawn_.view),
                                 runs.runs, true, drawn_.datetime, x, y, x_span, y_span, plotted);
    }
    // Nearness is what the user sees: a curve on the right axis is scored in
    // the left axis's units, where it is drawn on screen, and tells its own value.
    const ValueMap right_on_left = right_axis_in_left_units(*p);
    for (PlottedCurve& c : plotted)
        if (value_axis_of(here, std::string(c.name), *p) == p->yAxis2) c.drawn_at = right_on_left;
    for (PlottedRun& run : runs.runs)
        for (PlottedCurve& c : run.curves)
            if (value_axis_of(drawn_.pane_run_curves[pane], std::string(c.name), *p) == p->yAxis2)
                c.drawn_at = right_on_left;
    return readout_with_runs(find_nearest_plot_point(shared, plotted, x, y, x_span, y_span), runs.runs, false,
                             drawn_.datetime, x, y, x_span, y_span, plotted);
}

void ChartPointer::show_point_info(std::size_t pane, const PointInfo& info, const QPoint& pos) {
    assert(pane < panes_.size() && pane < drawn_.pane_curves.size() && drawn_.view);
    ChartPlot* plot = panes_[pane];
    std::string text = readout_text(info, drawn_.view->x_label, drawn_.datetime);
    const EventMarkers* markers = EventMarkers::of(*plot);
    if (markers && events_named_) {
        const QCPAxis* x_axis = plot->xAxis;
        // Turns the reach from pixels into X units at the present zoom: a range of 400 over 800
        // pixels gives 8 * 400 / 800 = 4. The width is taken as at least 1 so that an axis rect
        // without width cannot divide by zero.
        const double reach = EVENT_REACH_PIXELS * x_axis->range().size() / std::max(1, x_axis->axisRect()->width());
        const std::vector<ChartEvent>& events = markers->events();
        if (std::optional<std::size_t> near = nearest_event(events, x_axis->pixelToCoord(pos.x()), reach))
            text.append("\n").append(tr_.tr("readout_event", {{"event", events[*near].text}}));
    }
    const CurveSet& here = drawn_.pane_curves[pane];
    const CurveSet* runs_here = pane < drawn_.pane_run_curves.size() ? &drawn_.pane_run_curves[pane] : nullptr;
    // Colour and value axis are looked up by series name, as the point may tell curves of the
    // current file and of runs together. A name found in neither is coloured black; for the axis,
    // a name among this pane's runs is sought there first.
    readout_.show(
        pane, info, text,
        [this](const std::string& series) {
            const DrawnCurve* curve = drawn_.any_curve(series);
            return curve ? curve->plottable->pen().color() : QColor(Qt::black);
        },
        [&here, runs_here, plot](const std::string& series) {
            const bool a_run = runs_here && runs_here->find(series);
            return value_axis_of(a_run ? *runs_here : here, series, *plot);
        });
}

// ---- measurement cursors ----

CursorContext ChartPointer::cursor_context() const {
    // Asks for runs without naming a pane, and takes drawn_.curves whole: the cursors measure
    // across the stack, while the readout keeps to one pane.
    DrawnChart::RunsPlotted runs = drawn_.plotted_runs(std::nullopt);
    return {drawn_.shared_x(), drawn_.datetime, drawn_.curves.plotted(),
            drawn_.view ? drawn_.view->x_label : std::string(), std::move(runs.runs), std::move(runs.channels)};
}

// Asking for cursors while no curves are drawn takes the turn_off path, so a caller should read
// the resulting state from the cursors and not assume it from `on`.
void ChartPointer::set_cursors(bool on) {
    if (on == cursors_.on()) return;
    if (on && !drawn_.curves.empty()) cursors_.turn_on(cursor_context());
    else cursors_.turn_off();
}

} // namespace veltaro::ui
