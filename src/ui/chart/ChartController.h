#pragma once
// The chart's owner: what the last redraw drew (one record per curve) and the
// visibility of the curves. It draws into the panes as the arrangement (the
// window's ChartArrangement) lays them out, reports to the view owner (the
// window's ActiveViews) what it drew over and the active range it shows, and
// writes that range above the chart; the pointer over the panes (readout and
// cursors) is its ChartPointer's. The window decides when to redraw and what
// the redraw's plan is; this class draws it and answers the pointer's requests.
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/chart/ActiveViews.h"
#include "core/chart/ChartArrangement.h"
#include "core/chart/ChartModel.h"
#include "core/chart/ChartPlan.h"
#include "core/chart/PanePlan.h"
#include "core/i18n/Translator.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/Zoom.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/ChartPointer.h"
#include "ui/chart/CurveSet.h"
#include "core/chart/Run.h"
#include "ui/chart/DrawnChart.h"
#include "ui/chart/RunDrawing.h"
#include "ui/chart/EventMarkers.h"

class QAction;
class QCPAbstractLegendItem;
class QCPMarginGroup;
class QMenu;
class QCustomPlot;

namespace veltaro::ui {

class ChartTab;

class ChartController : public QObject {
    Q_OBJECT
public:
    // `tab`, `translator`, `arrangement` and `views` outlive the controller (all belong to the window).
    ChartController(ChartTab* tab, const Translator& translator, ChartArrangement& arrangement, ActiveViews& views,
                    QObject* parent);

    ChartTab* tab() const { return tab_; }
    ChartPlot* plot() const { return plot_; }
    // The plots of the panes, top first: plot() and those stacked below it.
    std::vector<ChartPlot*> pane_plots() const;

    // ---- what the last redraw left behind ----
    const CurveSet& curves() const { return drawn_.curves; }
    // The names drawn by the last redraw, in drawing order; empty when it drew nothing.
    std::vector<std::string> last_plot_columns() const;
    // The X label of the last redraw that got past the active view (the view owner's).
    const std::string& last_plot_x_label() const { return views_.drawn_x_label(); }
    // Whether the last redraw that found rows had a date-time X axis (the view owner's).
    bool x_is_datetime() const { return views_.drawn_datetime(); }
    // The drawn rows and their X plot numbers; none / empty without curves.
    const std::optional<ActiveView>& plotted_view() const { return drawn_.view; }
    const std::vector<double>& shared_x() const;
    // The smallest and largest finite shared X; none without curves or without
    // a finite X, and none again once the range state is reset.
    const std::optional<XLimits>& full_xlim() const { return drawn_.x.full_xlim; }
    // The panes as the user arranged them (the arrangement's), and what each drew last.
    const ChartModel& model() const { return arrangement_.model(); }
    const std::vector<PanePlan>& pane_plans() const { return drawn_.panes; }
    // The zoom as the active range, the table and the overview read it.
    ChartZoom zoom() const;
    ChartPointer& pointer() { return *pointer_; }
    const ChartPointer& pointer() const { return *pointer_; }
    const PointReadout& readout() const { return pointer_->readout(); }

    // ---- drawing ----
    // The plan of a redraw of `view` with the selected names (plan_redraw); a
    // view of the rows and X drawn now shares their X numbers, so the drawing
    // also keeps the data of the curves it draws again.
    ChartPlan plan(const ActiveView& view, const std::vector<std::string>& selected) const;
    // The empty chart with `title`: no curves, no plot state, the full range.
    void clear(const QString& title);
    // A redraw that ends without curves: clears the chart with the reason.
    // `view` is the view it got past with `plan` (none when none could be
    // built): its X label is remembered, and so is whether its axis is a
    // date-time axis when the plan found rows.
    void draw_nothing(const QString& reason, const ActiveView* view = nullptr, const ChartPlan* plan = nullptr);
    // Draws `plan` (outcome Curves) over `view`, replacing what was drawn
    // whole. A drawing over the same X label as the curves shown now keeps
    // their x-limits; visibility and axis sides carry over by name, and a
    // newly drawn name joins the pane last clicked.
    void draw(ActiveView view, ChartPlan plan, const ChartLabels& labels);
    // Whether the last drawing drew every row of `data` over the X `x_label`:
    // a redraw of those draws over its view again (draw_again).
    bool drew_all_rows_of(const std::shared_ptr<const Dataset>& data, const std::string& x_label) const;
    // draw() over the view drawn now (plotted_view(), which `plan` was made of).
    void draw_again(ChartPlan plan, const ChartLabels& labels);
    // The drawn rows read from `to` where they read from `from`: `to` holds the
    // rows and the file's columns of `from` with other derived channels after
    // them. The curves stay as drawn until the next drawing.
    void rebase_view(const std::shared_ptr<const Dataset>& from, std::shared_ptr<const Dataset> to);
    // See ChartPlot::adopt_curves.
    void adopt_curves(CurveCache curves) { plot()->adopt_curves(std::move(curves)); }

    // ---- active range ----
    // The view owner's description of the range shown above the chart.
    const std::string& active_range() const { return views_.active_range(); }
    void set_active_range(std::string description);
    // Writes the active-range label again, in the current language.
    void show_active_range();
    // The full range, no pending zoom refresh: the state of a fresh load.
    void reset_range_state();
    // Other data are current (not the same file read again): every curve goes
    // back to the left axis.
    void start_new_file();
    // Shows the whole data extent again; false (with the full range noted) when
    // there are no curves or no extent to go back to.
    bool show_full_extent();

    // ---- visibility ----
    void toggle_from_legend(QCPAbstractLegendItem* item);
    // Shows or hides one curve; a name without a curve is ignored.
    void set_series_visible(const std::string& name, bool visible);
    void set_all_visible(bool visible);
    void show_context_menu(const QPoint& global_pos);
    // The pop-up menu of one legend entry: whether its curve is on the right
    // axis, and which pane it is drawn in.
    void show_legend_menu(const std::string& name, const QPoint& global_pos);

    // ---- panes ----
    // Moves a drawn curve into pane `to` (a new pane below the others when `to`
    // is the pane count) and asks for a redraw; anything else is ignored.
    void move_to_pane(const std::string& name, std::size_t to);
    // Removes pane `index`, its curves going to the pane above, and asks for a
    // redraw; the only pane stays.
    void remove_pane(std::size_t index);
    // The pane a newly selected curve joins: the one last clicked.
    std::size_t target_pane() const { return arrangement_.target_pane(); }

    // ---- comparison runs ----
    // The runs drawn beside the current file, in the order they were added;
    // they stay through redraws, a language switch, a reload and a new file.
    const std::vector<Run>& runs() const { return runs_; }
    // Adds `run` at the end; it starts with the default alignment against the
    // data drawn now (from the start while nothing is drawn). Asks for a redraw.
    void add_run(Run run);
    // Removes run `index` (0 is the first run, not the current file), or all; asks for a redraw.
    void remove_run(std::size_t index);
    void remove_all_runs();
    // Computes every run's derived channels again (apply_run_channels) for
    // `definitions` beside a chart over `chart_x_label`: after a definition
    // changed or the time line did. The next drawing lays them anew.
    void apply_channels_to_runs(const std::vector<ChannelDefinition>& definitions, const std::string& chart_x_label);
    // The same for each run whose channels were computed on another time line
    // than the one it is drawn over beside a chart over `chart_x_label`
    // (run_channels_on_time_line): before a drawing over another X, which a
    // new current file brings as well as another choice.
    void follow_time_line_with_runs(const std::vector<ChannelDefinition>& definitions,
                                    const std::string& chart_x_label);
    // Lays run `index` as `alignment` says and asks for a redraw; the message
    // why not (the run as it was) when that cannot be applied to the data drawn now.
    std::optional<std::string> align_run(std::size_t index, RunAlignment alignment);
    // The offset run `index` was drawn with last; 0 before it was drawn.
    double run_offset(std::size_t index) const;
    // What the last drawing has to say about the runs: the channels a run
    // lacks, an alignment that could not be applied (that run was laid from
    // its start). Empty without runs.
    const std::vector<std::string>& run_notes() const { return run_notes_; }

    // ---- the right-hand axis ----
    bool on_right_axis(const std::string& name) const;
    // Moves a drawn curve to the right axis or back and fits both axes; a name
    // without a curve is ignored.
    void set_on_right_axis(const std::string& name, bool on);

    // The chart menu offers `action` (owned elsewhere, outliving the controller) after its entries.
    void set_follow_action(QAction* action) { follow_action_ = action; }

    // ---- measurement cursors ----
    const MeasurementCursors& cursors() const { return pointer_->cursors(); }
    // Turns the cursors on (at a third and two thirds of the view) or off.
    void set_cursors(bool on) { pointer_->set_cursors(on); }

    // ---- events ----
    // The text column whose texts are drawn as events; empty for none. A name
    // that is no event column of the drawn data draws none.
    const std::string& event_column() const { return event_column_; }
    void set_event_column(std::string name);
    // Whether the events are drawn (the chart menu's switch; on by default).
    bool events_shown() const { return events_shown_; }
    void set_events_shown(bool on);
    // The events as pane `pane` draws them: every pane draws them all.
    const EventMarkers& event_markers(std::size_t pane = 0) const;

signals:
    void status_message(const QString& text);
    // The visible x-limits changed by the user; emitted once at idle time.
    void zoom_changed();
    void export_visible_requested();
    // The panes were rearranged: the chart is to be drawn again.
    void redraw_requested();
    // "Kanal berechnen…" in the chart's menu.
    void channel_add_requested();
    // The menu's "align" entry of run `index`: the window asks how.
    void run_align_requested(std::size_t index);
    // A drawing (or the empty chart) is in place.
    void redrawn();
    // Other data are current: what the user set for the last ones is gone.
    void new_file_started();
    // The chart's menu is filled and about to show; what others add goes last.
    void context_menu_built(QMenu* menu);

private:
    QString qtr(std::string_view key, const TrArgs& values = {}) const;
    void after_visibility_change(bool status);
    void on_xlim_changed();
    // Lays out as many panes as `count`: plot() and count - 1 below it.
    void fit_pane_count(std::size_t count);
    ChartPlot* add_lower_pane();
    // Every pane shows the X range `source` shows.
    void share_x_from(const ChartPlot* source);
    // Repaints every pane at idle time, their plot areas lined up.
    void replot_panes();
    // Applies `change` to the arrangement; a change asks for a redraw.
    void rearrange(const std::function<bool(ChartArrangement&)>& change);
    void update_events();

    ChartTab* tab_;
    // The tab's plot, kept apart: while the window closes, the plot may still
    // report events when the tab around it is no longer a ChartTab.
    ChartPlot* plot_;
    const Translator& tr_;
    ChartArrangement& arrangement_;
    ActiveViews& views_;
    // What the chart shows now. A drawing that replaces it frees the old one
    // (its view's rows and Dataset, its curves' numbers) off the window's
    // thread, after the plottables that share those numbers are gone.
    DrawnChart drawn_;
    // The runs and how each was laid last: over which data, X and alignment.
    std::vector<Run> runs_;
    struct LaidFor {
        std::weak_ptr<const Dataset> source;
        std::string x_label;
        RunAlignment alignment;
    };
    std::vector<RunDrawing> run_drawings_;
    std::vector<LaidFor> laid_for_;
    std::vector<std::string> run_notes_;
    // Lays every run onto `view` (every row of the current file, drawn over
    // `chart_x`) where it is not laid over it yet; notes what is to be said about them.
    void lay_runs(const ActiveView& view, const PlotX& chart_x);
    void show_run_menu(std::size_t index, const QPoint& global_pos);
    void forget_run_drawing(std::size_t index);
    // Computes run `index`'s channels again (apply_run_channels); the next drawing lays it anew.
    void compute_run_channels(std::size_t index, const std::vector<ChannelDefinition>& definitions,
                              const std::string& chart_x_label);
    // A drag of run `index` along X by `delta_seconds` from where the press found it.
    void drag_run(std::size_t index, double delta_seconds);
    std::optional<double> drag_start_offset_;
    // The plots below plot(), one per pane past the first; children of the tab's pane splitter.
    std::vector<ChartPlot*> lower_panes_;
    // Gives the panes' plot areas the same left and right margins; owned by plot().
    QCPMarginGroup* margin_group_ = nullptr;
    // True while the panes take over the X range of one of them.
    bool sharing_x_ = false;
    // True while a redraw or a range reset moves the x-limits itself.
    bool suppress_zoom_callbacks_ = false;
    bool zoom_refresh_pending_ = false;
    std::string event_column_;
    bool events_shown_ = true;
    QAction* follow_action_ = nullptr;
    // Reads drawn_; made after it.
    ChartPointer* pointer_;
};

} // namespace veltaro::ui
