/*
 * Keeps the drawn chart, its stacked panes and its comparison runs in step with one another. A
 * caller asks plan() what a view would show and hands the result to draw() or draw_nothing(),
 * which replace the shared state drawn_ and emit redrawn. Changes to runs or panes mostly just
 * alter the stored arrangement and emit redraw_requested, leaving the new drawing to the listener,
 * while visibility and events are updated on the existing curves. X range changes of one pane are
 * copied to the others and reported once per burst as zoom_changed. Large data of old drawings are
 * handed to release_off_thread.
 */
#include "ui/chart/ChartController.h"

#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <algorithm>
#include <cassert>

#include "core/chart/ChartEvents.h"
#include "ui/OffThreadRelease.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PaneStack.h"
#include "ui/chart/RightAxis.h"
#include "ui/OffThreadRelease.h"
#include "core/channels/ChannelEvaluation.h"

namespace veltaro::ui {

namespace {

// Tall enough for a few ticks and a legend entry or two.
constexpr int STACKED_MINIMUM_HEIGHT = 120;

} // namespace

ChartController::ChartController(ChartTab* tab, const Translator& translator, ChartArrangement& arrangement,
                                 ActiveViews& views, QObject* parent)
    : QObject(parent), tab_(tab), plot_(tab->plot), tr_(translator), arrangement_(arrangement), views_(views),
      pointer_(new ChartPointer(drawn_, tab->plot, tab->toolbar, tab->cursor_table, translator, this)) {
    ChartPlot* p = plot_;
    // update_events() dereferences the markers of each pane, so a pane must get its EventMarkers
    // when it is made, here and in add_lower_pane().
    new EventMarkers(p, p->axisRect());
    margin_group_ = new QCPMarginGroup(p);
    // The top pane's X axis is the only one that reports a zoom. A zoom in a lower pane still
    // arrives here, because share_x_from() sets this axis too and so fires this signal.
    connect(p->xAxis, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), this, [this](const QCPRange&) {
        share_x_from(plot_);
        on_xlim_changed();
    });
    connect(pointer_, &ChartPointer::legend_clicked, this, &ChartController::toggle_from_legend);
    connect(pointer_, &ChartPointer::pane_pressed, this, [this](std::size_t pane) { arrangement_.press(pane); });
    connect(pointer_, &ChartPointer::legend_menu_requested, this, &ChartController::show_legend_menu);
    connect(pointer_, &ChartPointer::chart_menu_requested, this, &ChartController::show_context_menu);
    connect(pointer_, &ChartPointer::curve_dropped, this, &ChartController::move_to_pane);
    // Curves number the runs from 1, the lists here count from 0. A run number of 0 would wrap to
    // the largest size_t, which drag_run() ignores as out of range.
    connect(pointer_, &ChartPointer::run_dragged, this,
            [this](std::size_t run, double delta) { drag_run(run - 1, delta); });
    connect(pointer_, &ChartPointer::run_drag_finished, this, [this] { drag_start_offset_.reset(); });
    connect(pointer_, &ChartPointer::status_message, this, &ChartController::status_message);
}

QString ChartController::qtr(std::string_view key, const TrArgs& values) const {
    return QString::fromStdString(tr_.tr(key, values));
}

ChartZoom ChartController::zoom() const {
    QCPRange r = plot()->xAxis->range();
    return views_.zoom(drawn_.view.has_value(), drawn_.x.full_xlim, XLimits{r.lower, r.upper});
}

// ---- drawing ----

const std::vector<double>& ChartController::shared_x() const {
    // A reference must be returned even without a drawing, so an empty vector that lives as long
    // as the program stands in.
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
    // The X values of the present drawing are offered for reuse only when the new view has the
    // same rows and the same X; otherwise the plan gets a null pointer.
    const bool same_x = drawn_.view && drawn_.x.numbers && same_rows_and_x(*drawn_.view, view);
    return plan_redraw(view, selected, same_x ? &drawn_.x : nullptr);
}

void ChartController::clear(const QString& title) {
    // Range changes made while the empty chart is set up are not the user's zoom, so
    // on_xlim_changed() must ignore them.
    suppress_zoom_callbacks_ = true;
    plot()->show_empty({title, qtr("chart_timeline"), qtr("chart_value")});
    suppress_zoom_callbacks_ = false;
    // drawn_ is emptied before the panes, the cursors and the readout are reset, so that what they
    // look up from here on is a chart without curves. The old content lives on in `old` until it
    // is handed over for release.
    DrawnChart old = std::exchange(drawn_, DrawnChart{});
    arrangement_.reset_panes();
    fit_pane_count(1);
    release_off_thread({std::make_shared<const DrawnChart>(std::move(old))});
    pointer_->turn_cursors_off();
    set_active_range(std::string(FULL_RANGE_TOKEN));
    pointer_->readout().clear(false);
    EventMarkers::of(*plot_)->clear();
    plot()->replot(QCustomPlot::rpQueuedReplot);
    emit redrawn();
}

void ChartController::draw_nothing(const QString& reason, const ActiveView* view, const ChartPlan* plan) {
    assert(!plan || view);
    // Whether the X axis is a date-time one is known only if the plan found rows; in the other
    // cases nullopt is noted. A plan without its view is a caller's error, which the assertion
    // catches.
    const bool found_rows = plan && plan->outcome == RedrawOutcome::NothingPlottable;
    if (view) views_.note_drawn_over(view->x_label, found_rows ? std::optional(plan->datetime) : std::nullopt);
    clear(reason);
}

void ChartController::draw(ActiveView view, ChartPlan plan, const ChartLabels& labels) {
    assert(plan.outcome == RedrawOutcome::Curves);
    ChartPlot* p = plot();
    std::optional<QCPRange> kept_x;
    // The zoom survives a redraw only if curves were drawn before over the same X label; a range
    // in seconds, say, means nothing on another X column. This must be read before anything below
    // changes the axis.
    if (!curves().empty() && views_.drawn_x_label() == view.x_label) kept_x = p->xAxis->range();

    suppress_zoom_callbacks_ = true;
    std::map<std::string, bool> previous = curves().visibility();
    // merge() adds only names that are not there yet, so if a run's curve and one of the current
    // file share a name, the file's visibility wins.
    previous.merge(drawn_.run_curves.visibility());
    pointer_->readout().clear(false);
    arrangement_.follow_drawn(plan.drawn);
    DrawnChart next;
    // lay_runs() empties run_notes_ and adds its own notes, so it has to come before the loop
    // below appends those on lacking channels. It also fills the offsets and X values that the
    // loop reads.
    lay_runs(view, plan.x);
    std::vector<PlannedRun> planned;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        RunChannels channels = run_channels(*runs_[r].data, plan.drawn);
        if (!channels.lacking.empty()) {
            std::string names;
            for (const std::string& n : channels.lacking) names += (names.empty() ? "" : ", ") + n;
            run_notes_.push_back(tr_.tr("run_lacking_channels", {{"run", runs_[r].label}, {"names", names}}));
        }
        planned.push_back({runs_[r].label, run_drawings_[r].laid.offset_seconds, std::move(channels.drawn)});
        next.run_x.push_back(run_drawings_[r].laid.x);
    }
    next.panes = plan_panes(model(), plan.drawn, labels.y.toStdString(), planned);
    // The old curves' plottables go with the plot's drawing: nothing may read
    // them past it. What the old drawing held is freed once they are gone.
    DrawnChart old = std::exchange(drawn_, DrawnChart{});
    // The panes must match the plan in number before pane_plots() is read, since the drawing gets
    // one plot for each planned pane.
    fit_pane_count(next.panes.size());
    const std::vector<ChartPlot*> plots = pane_plots();
    StackDrawn drawn = draw_panes(plots, plots.size() > 1 ? margin_group_ : nullptr, view, plan, next.panes, labels,
                                  previous, kept_x, run_drawings_);
    release_off_thread({std::make_shared<const DrawnChart>(std::move(old))});
    next.pane_curves = std::move(drawn.curves);
    next.pane_run_curves = std::move(drawn.run_curves);
    for (const CurveSet& pane : next.pane_run_curves)
        for (const DrawnCurve& c : pane) next.run_curves.add(c);
    // The flat list follows the order of plan.drawn, not that of the panes: with a and c in the
    // first pane and b in the second, a plan of a, b, c still yields a, b, c.
    for (const std::string& name : plan.drawn)
        for (const CurveSet& pane : next.pane_curves)
            if (const DrawnCurve* c = pane.find(name)) next.curves.add(*c);
    next.x = std::move(plan.x);
    next.datetime = plan.datetime;
    views_.set_active_range(view.range_text);
    // The history starts at the home range; a kept zoom is then pushed as a second step, so that
    // going home shows the whole data and not the zoom that was carried over.
    tab_->toolbar->reset_history(drawn.home_x, p->yAxis->range());
    if (kept_x) tab_->toolbar->push_current_view();
    suppress_zoom_callbacks_ = false;
    replot_panes();

    // The label is read here because the next line moves the view away.
    views_.note_drawn_over(view.x_label, plan.datetime);
    next.view = std::move(view);
    // From here on drawn_ describes the new chart. The events and the cursors are worked out from
    // it, so both calls have to follow this assignment, and listeners of redrawn find everything
    // in place.
    drawn_ = std::move(next);
    update_events();
    pointer_->redraw_cursors();
    emit redrawn();
}

bool ChartController::drew_all_rows_of(const std::shared_ptr<const Dataset>& data, const std::string& x_label) const {
    const std::optional<ActiveView>& v = drawn_.view;
    // The full-range token alone does not suffice: a view of 900 rows over a dataset of 1000 fails
    // on the size. The dataset is compared by identity, so an equal copy does not count.
    return v && data && v->source == data && v->x_label == x_label && v->range_text == FULL_RANGE_TOKEN &&
           v->size() == data->row_count();
}

void ChartController::draw_again(ChartPlan plan, const ChartLabels& labels) {
    assert(drawn_.view && "a drawing to draw again");
    // The view is taken out of drawn_ first, because draw() replaces drawn_ while it still needs
    // the view. The old curves stay in place until then, so draw() can still read their visibility
    // and the zoom.
    ActiveView view = std::move(*drawn_.view);
    drawn_.view.reset();
    draw(std::move(view), std::move(plan), labels);
}

void ChartController::rebase_view(const std::shared_ptr<const Dataset>& from, std::shared_ptr<const Dataset> to) {
    // Only the dataset behind the view is exchanged; nothing is redrawn. The rows have to be the
    // same, as the drawn X values and curves stay. The next lay_runs() sees another source and
    // lays the runs anew.
    if (!drawn_.view || drawn_.view->source != from || from == to) return;
    assert(to && to->row_count() == from->row_count() && "the same rows");
    drawn_.view->source = std::move(to);
}

// ---- comparison runs ----

void ChartController::lay_runs(const ActiveView& view, const PlotX& chart_x) {
    run_notes_.clear();
    assert(run_drawings_.size() == runs_.size() && laid_for_.size() == runs_.size());
    // Worked out at the first run that needs it and then shared: with three runs of which two are
    // out of date it is computed once, and not at all when the layouts are current.
    std::optional<std::vector<double>> seconds;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const LaidFor& laid = laid_for_[r];
        // A layout is reused only for the same dataset, X label and alignment, and while its X
        // values are there. If the dataset has been freed, lock() gives null, which does not match
        // the view's source. forget_run_drawing() drops the X values and thereby forces a new
        // layout without touching laid_for_.
        const bool current = laid.source.lock() == view.source && laid.x_label == view.x_label &&
                             laid.alignment == runs_[r].alignment && run_drawings_[r].laid.x.numbers;
        if (!current) {
            if (!seconds) seconds = channel_seconds(view);
            forget_run_drawing(r);
            run_drawings_[r].laid = lay_run(runs_[r], view, *seconds, tr_);
            share_equal_x(run_drawings_[r].laid.x, chart_x);
            laid_for_[r] = {view.source, view.x_label, runs_[r].alignment};
        }
        const AlignedRun& aligned = run_drawings_[r].laid.aligned;
        // The note is added for a reused layout as well, because the list was emptied at the
        // start.
        if (!aligned.aligned) run_notes_.push_back(aligned.message);
    }
}

void ChartController::forget_run_drawing(std::size_t index) {
    RunDrawing& d = run_drawings_[index];
    // A run's rows and curves may be large: freed off the window's thread.
    std::vector<std::shared_ptr<const void>> held = d.cache.take_all();
    for (auto& [name, data] : d.curves) held.push_back(std::move(data));
    held.push_back(std::move(d.laid.x.numbers));
    held.push_back(std::move(d.laid.source));
    release_off_thread(std::move(held));
    // The label belongs to the run and not to its layout, so it outlives the reset.
    const std::string label = d.label;
    d = RunDrawing{};
    d.label = label;
}

void ChartController::add_run(Run run) {
    // A default alignment needs something to align to, so without a drawing the run keeps the
    // alignment it came with.
    if (drawn_.view) {
        const std::vector<double> seconds = channel_seconds(*drawn_.view);
        const RunRows rows = run_rows(run, drawn_.view->x_label);
        run.alignment = default_alignment({*drawn_.view->source, seconds, drawn_.datetime},
                                          {*run.data, rows.seconds, rows.view.mode == "datetime"});
    }
    RunDrawing drawing;
    drawing.label = run.label;
    // runs_, run_drawings_ and laid_for_ are parallel lists: index r means the same run in all
    // three. They grow together before the signal, since a listener may redraw at once and
    // lay_runs() asserts equal sizes.
    runs_.push_back(std::move(run));
    run_drawings_.push_back(std::move(drawing));
    laid_for_.emplace_back();
    emit redraw_requested();
}

void ChartController::remove_run(std::size_t index) {
    if (index >= runs_.size()) return;
    forget_run_drawing(index);
    const std::ptrdiff_t at = std::ptrdiff_t(index);
    // The same index leaves all three lists, so the runs behind it move up by one and indices held
    // elsewhere for them no longer fit.
    runs_.erase(runs_.begin() + at);
    run_drawings_.erase(run_drawings_.begin() + at);
    laid_for_.erase(laid_for_.begin() + at);
    if (runs_.empty()) run_notes_.clear();
    emit redraw_requested();
}

void ChartController::remove_all_runs() {
    for (std::size_t r = 0; r < runs_.size(); ++r) forget_run_drawing(r);
    runs_.clear();
    run_drawings_.clear();
    laid_for_.clear();
    run_notes_.clear();
    emit redraw_requested();
}

void ChartController::compute_run_channels(std::size_t index, const std::vector<ChannelDefinition>& definitions,
                                           const std::string& chart_x_label) {
    forget_run_drawing(index);
    laid_for_[index] = {};
    // Holding the old dataset keeps it from being freed on this thread if the run gets a new one.
    // The index is not checked, and no redraw is requested; both are left to the caller.
    std::shared_ptr<const Dataset> old = runs_[index].data;
    apply_run_channels(runs_[index], chart_x_label, definitions);
    release_off_thread({std::move(old)});
}

void ChartController::apply_channels_to_runs(const std::vector<ChannelDefinition>& definitions,
                                             const std::string& chart_x_label) {
    for (std::size_t r = 0; r < runs_.size(); ++r) compute_run_channels(r, definitions, chart_x_label);
}

void ChartController::follow_time_line_with_runs(const std::vector<ChannelDefinition>& definitions,
                                                 const std::string& chart_x_label) {
    // Runs whose channels already lie on this time line are skipped, which spares computing them
    // again.
    for (std::size_t r = 0; r < runs_.size(); ++r)
        if (!run_channels_on_time_line(runs_[r], chart_x_label)) compute_run_channels(r, definitions, chart_x_label);
}

std::optional<std::string> ChartController::align_run(std::size_t index, RunAlignment alignment) {
    if (index >= runs_.size()) return std::nullopt;
    if (drawn_.view) {
        // The alignment is tried on a copy first. If the run cannot be aligned so, the message is
        // returned, the run keeps its old alignment and nothing is redrawn. Without a drawing
        // there is nothing to try against and the alignment is stored as it is. An index out of
        // range returns nullopt, just like success.
        Run trial = runs_[index];
        trial.alignment = alignment;
        const LaidRun laid = lay_run(trial, *drawn_.view, channel_seconds(*drawn_.view), tr_);
        if (!laid.aligned.aligned) return laid.aligned.message;
    }
    runs_[index].alignment = std::move(alignment);
    emit redraw_requested();
    return std::nullopt;
}

double ChartController::run_offset(std::size_t index) const {
    return index < run_drawings_.size() ? run_drawings_[index].laid.offset_seconds : 0.0;
}

void ChartController::drag_run(std::size_t index, double delta_seconds) {
    if (index >= runs_.size()) return;
    // The delta counts from the start of the drag, while run_offset() changes with the redraws on
    // the way. So the first offset is remembered: from 2.0 s, deltas of 0.5 and then 0.8 give 2.5
    // and 2.8, not 3.3. The end of the drag resets it; otherwise the next drag would start from
    // the old place.
    if (!drag_start_offset_) drag_start_offset_ = run_offset(index);
    RunAlignment moved;
    moved.mode = AlignMode::Offset;
    moved.offset_seconds = *drag_start_offset_ + delta_seconds;
    if (moved == runs_[index].alignment) return;
    runs_[index].alignment = moved;
    emit redraw_requested();
}

void ChartController::show_run_menu(std::size_t index, const QPoint& global_pos) {
    // The run, legend and chart menus share this one QMenu, so each is built from an empty menu.
    QMenu* menu = tab_->plot_context_menu;
    menu->clear();
    const std::string& label = runs_[index].label;
    menu->addAction(qtr("ctx_run_align", {{"run", label}}), this, [this, index] { emit run_align_requested(index); });
    menu->addAction(qtr("ctx_run_remove", {{"run", label}}), this, [this, index] { remove_run(index); });
    menu->addAction(qtr("ctx_runs_remove_all"), this, [this] { remove_all_runs(); });
    menu->popup(global_pos);
}

// ---- events ----

const EventMarkers& ChartController::event_markers(std::size_t pane) const {
    const std::vector<ChartPlot*> plots = pane_plots();
    assert(pane < plots.size());
    return *EventMarkers::of(*plots[pane]);
}

void ChartController::update_events() {
    const bool drawn = drawn_.view && drawn_.x.numbers && !curves().empty();
    // Without curves or an event column an empty list is set on purpose: it removes the markers of
    // the chart before.
    const std::vector<ChartEvent> events = drawn && !event_column_.empty()
                                               ? chart_events(*drawn_.view, *drawn_.x.numbers, event_column_)
                                               : std::vector<ChartEvent>{};
    for (ChartPlot* pane : pane_plots()) {
        EventMarkers* markers = EventMarkers::of(*pane);
        markers->set_events(events);
        markers->setVisible(events_shown_);
    }
    replot_panes();
}

void ChartController::set_event_column(std::string name) {
    event_column_ = std::move(name);
    update_events();
}

void ChartController::set_events_shown(bool on) {
    events_shown_ = on;
    pointer_->set_events_named(on);
    update_events();
}

// ---- active range ----

void ChartController::show_active_range() {
    tab_->active_range_label->setText(qtr("active_range_prefix", {{"range", range_text(tr_, active_range())}}));
}

void ChartController::set_active_range(std::string description) {
    views_.set_active_range(std::move(description));
    show_active_range();
}

void ChartController::reset_range_state() {
    // Without the full extent show_full_extent() returns false until a new drawing supplies one.
    drawn_.x.full_xlim.reset();
    suppress_zoom_callbacks_ = false;
    zoom_refresh_pending_ = false;
    set_active_range(std::string(FULL_RANGE_TOKEN));
}

void ChartController::start_new_file() {
    // Resets what belongs to the old file: panes, cursors and hidden events. The drawn curves and
    // the runs are left as they are.
    arrangement_.reset_panes();
    pointer_->turn_cursors_off();
    events_shown_ = true;
    pointer_->set_events_named(true);
    emit new_file_started();
}

void ChartController::on_xlim_changed() {
    if (suppress_zoom_callbacks_ || curves().empty() || zoom_refresh_pending_) return;
    // Dragging or wheeling changes the range many times in a row. The zero timer fires when
    // control is back in the event loop, so ten changes within one handler lead to a single
    // zoom_changed.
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
    // setRange() signals synchronously, so the flag covers the change in all panes and no
    // zoom_changed follows. The active range text is not touched on this path; only the case
    // without an extent resets it.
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
            // An entry may stand for a curve of the current file or of a run, so both sets are
            // searched, the file's first.
            const DrawnCurve* curve = curves().find(item->curve());
            if (!curve) curve = drawn_.run_curves.find(item->curve());
            item->set_faded(curve && !curve->visible());
        }
    }
    // The open menu's series ticks follow the curves.
    for (QAction* a : tab_->plot_context_menu->actions()) {
        // Only the series entries carry data; the other switches in the menu are passed over here.
        if (!a->isCheckable() || !a->data().isValid()) continue;
        const DrawnCurve* curve = curves().find(a->data().toString().toStdString());
        // Without the blocker setChecked() would emit toggled, which is connected to
        // set_series_visible() and would lead back into this method.
        QSignalBlocker block(a);
        if (curve) a->setChecked(curve->visible());
    }
    pointer_->refresh_cursors();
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
    const DrawnCurve* run_curve = entry && !curve ? drawn_.run_curves.find(entry->curve()) : nullptr;
    if (run_curve) {
        // A run's curve is shown or hidden on its own; the counts follow the current file's.
        run_curve->plottable->setVisible(!run_curve->visible());
        after_visibility_change(false);
        return;
    }
    if (!curve) return;
    const bool shown = !curve->visible();
    drawn_.curves.set_visible(curve->name, shown);
    // The readout must not stay anchored to a curve that is no longer visible.
    if (!shown && pointer_->readout().anchor() == curve->name) pointer_->readout().clear(false);
    after_visibility_change(false);
}

void ChartController::set_series_visible(const std::string& name, bool visible) {
    if (!drawn_.curves.set_visible(name, visible)) return;
    if (!visible && pointer_->readout().anchor() == name) pointer_->readout().clear(false);
    after_visibility_change(true);
}

void ChartController::set_all_visible(bool visible) {
    // Only the current file's curves are switched; those of the runs keep their state and are
    // toggled one by one in the legend.
    drawn_.curves.set_all_visible(visible);
    if (!visible) pointer_->readout().clear(false);
    after_visibility_change(true);
}

void ChartController::show_context_menu(const QPoint& global_pos) {
    if (curves().empty()) return;
    QMenu* menu = tab_->plot_context_menu;
    menu->clear();
    // The tick is set before the signal is connected, so building the menu does not apply the
    // switch. The series and right-axis entries below keep the same order for the same reason.
    auto add_switch = [&](const char* key, bool on, const std::function<void(bool)>& apply) {
        QAction* a = menu->addAction(qtr(key));
        a->setCheckable(true);
        a->setChecked(on);
        connect(a, &QAction::toggled, this, apply);
    };
    ChartPointer* pointer = pointer_;
    const PointReadout& readout = pointer->readout();
    add_switch("ctx_plot_hover", readout.on_hover, [pointer](bool on) { pointer->set_readout_on_hover(on); });
    add_switch("ctx_plot_click", readout.on_click, [pointer](bool on) { pointer->set_readout_on_click(on); });
    add_switch("ctx_plot_all_series", readout.all_series,
               [pointer](bool on) { pointer->set_readout_all_series(on); });
    menu->addAction(qtr("ctx_plot_clear_marker"), this, [pointer] { pointer->readout().clear(true); });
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
        // The name is captured by value: a redraw while the menu is open replaces the curves, and
        // a reference into them would dangle.
        connect(a, &QAction::toggled, this, [this, name](bool on) { set_series_visible(name, on); });
    }
    menu->addSeparator();
    add_switch("ctx_plot_cursors", pointer->cursors().on(), [pointer](bool on) { pointer->set_cursors(on); });
    if (!event_column_.empty())
        add_switch("ctx_plot_events", events_shown_, [this](bool on) { set_events_shown(on); });
    QMenu* right = menu->addMenu(qtr("ctx_plot_right_axis"));
    for (const DrawnCurve& curve : curves()) {
        const std::string& name = curve.name;
        QAction* a = right->addAction(QString::fromStdString(name));
        a->setCheckable(true);
        a->setChecked(on_right_axis(name));
        connect(a, &QAction::toggled, this, [this, name](bool on) { set_on_right_axis(name, on); });
    }
    menu->addAction(qtr("ctx_channel_add"), this, [this] { emit channel_add_requested(); });
    if (follow_action_) menu->addAction(follow_action_);
    if (!runs_.empty()) {
        menu->addSeparator();
        for (std::size_t r = 0; r < runs_.size(); ++r)
            menu->addAction(qtr("ctx_run_align", {{"run", runs_[r].label}}), this,
                            [this, r] { emit run_align_requested(r); });
        menu->addAction(qtr("ctx_runs_remove_all"), this, [this] { remove_all_runs(); });
    }
    emit context_menu_built(menu);
    menu->popup(global_pos);
}

void ChartController::show_legend_menu(const std::string& name, const QPoint& global_pos) {
    if (const DrawnCurve* run_curve = drawn_.run_curves.find(name)) {
        // As in the drag handler, the curve's run number counts from 1 and the list from 0.
        show_run_menu(run_curve->run - 1, global_pos);
        return;
    }
    QMenu* menu = tab_->plot_context_menu;
    menu->clear();
    QAction* a = menu->addAction(qtr("ctx_plot_right_axis"));
    a->setCheckable(true);
    a->setChecked(on_right_axis(name));
    connect(a, &QAction::toggled, this, [this, name](bool on) { set_on_right_axis(name, on); });
    menu->addSeparator();
    const std::size_t count = model().panes.size();
    const std::size_t here = pane_of(model(), name).value_or(0);
    // The index one past the last pane asks for a new one. For a curve in the second of two panes
    // the menu offers a new pane (index 2), pane "1" (index 0) and removing its own pane.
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

void ChartController::rearrange(const std::function<bool(ChartArrangement&)>& change) {
    // `change` reports whether it altered the arrangement; a move that changes nothing costs no
    // redraw. Without curves it is not even called.
    if (curves().empty() || !change(arrangement_)) return;
    emit redraw_requested();
}

void ChartController::move_to_pane(const std::string& name, std::size_t to) {
    rearrange([&](ChartArrangement& a) { return a.move_to_pane(name, to); });
}

void ChartController::remove_pane(std::size_t index) {
    rearrange([&](ChartArrangement& a) { return a.remove_pane(index); });
}

ChartPlot* ChartController::add_lower_pane() {
    auto* pane = new ChartPlot(tab_->pane_split);
    pane->setMinimumHeight(STACKED_MINIMUM_HEIGHT);
    new EventMarkers(pane, pane->axisRect());
    tab_->pane_split->addWidget(pane);
    // Only the range is shared from here; the zoom itself is reported by the top pane's axis once
    // it has taken the range over.
    connect(pane->xAxis, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), this,
            [this, pane](const QCPRange&) { share_x_from(pane); });
    return pane;
}

void ChartController::fit_pane_count(std::size_t count) {
    assert(count >= 1);
    // `count` includes the top pane, which is never removed: a count of 3 means two lower panes.
    // The change is noted before the loops, as afterwards the sizes agree.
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
    // The pointer handling is told of the new set before control returns to the event loop, where
    // the removed panes are deleted.
    if (changes) pointer_->set_panes(pane_plots());
    if (count == 1) plot_->axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, nullptr);
    // Stacked panes share the chart's height: each may be lower than the chart alone.
    plot_->setMinimumHeight(count == 1 ? ChartPlot::MINIMUM_SIZE.height() : STACKED_MINIMUM_HEIGHT);
    if (!changes) return;
    // A new arrangement shares the height equally.
    QSplitter* split = tab_->pane_split;
    // A height of 600 with three panes gives 200 each. The lower bound of 1 matters while the
    // splitter has no height yet, because QSplitter hides a widget given size 0.
    const int share = std::max(1, split->height() / int(count));
    split->setSizes(QList<int>(qsizetype(count), share));
}

void ChartController::share_x_from(const ChartPlot* source) {
    // Setting another pane's range fires its rangeChanged, which calls this method again. The flag
    // ends that at once, so the source stays the pane the change began in.
    if (sharing_x_) return;
    sharing_x_ = true;
    const QCPRange range = source->xAxis->range();
    bool moved = false;
    for (ChartPlot* pane : pane_plots()) {
        // Panes already at this range are skipped, and if none had to move no replot is queued.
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

bool ChartController::on_right_axis(const std::string& name) const {
    const CurveSlot* slot = slot_of(model(), name);
    return slot && slot->side == AxisSide::Right;
}

void ChartController::set_on_right_axis(const std::string& name, bool on) {
    // Names that are not drawn are ignored, so the code below can rely on a drawing being there.
    if (!curves().find(name)) return;
    arrangement_.set_axis_side(name, on ? AxisSide::Right : AxisSide::Left);
    if (!runs_.empty()) {
        // The runs' curves of the channel move with it: the whole chart is drawn again.
        emit redraw_requested();
        return;
    }
    // Without runs the curve can change axes in place: the panes are planned again from the same
    // columns and the same left title, and only the pane holding the curve is touched.
    drawn_.panes = plan_panes(model(), last_plot_columns(), drawn_.panes.front().left_title);
    const std::size_t k = pane_of(model(), name).value_or(0);
    ChartPlot* p = pane_plots()[k];
    place_curves_on_axes(*p, drawn_.pane_curves[k], drawn_.panes[k]);
    // The curve left one axis for the other: both frame their curves anew.
    fit_value_axes(*p);
    // The readout is cleared because the curve it may point to now runs on another scale. The new
    // framing then goes into the toolbar's history, after the axes have been fitted.
    pointer_->readout().clear(false);
    tab_->toolbar->push_current_view();
    replot_panes();
}

} // namespace veltaro::ui
