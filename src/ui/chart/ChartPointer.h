#pragma once
// The pointer over the chart, one handling for every pane: a press grabs a
// measurement cursor, shows the readout (on click), chooses what the pan and
// zoom-box tools do with it, and tells which pane was pressed; the pointer's
// motion drags the grabbed cursor or shows the readout (on hover) in the pane
// under it; the wheel zooms around the pointer (AxisWheel.h); a right
// press asks for the legend entry's menu or the chart's menu, and a legend
// entry dragged onto another pane asks to move its curve there. It reads what
// the chart drew last and owns the readout and the cursors drawn over it; the
// chart's owner answers its requests.
#include <QObject>
#include <QPoint>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/PointInfo.h"
#include "core/i18n/Translator.h"
#include "ui/chart/DrawnChart.h"
#include "ui/chart/MeasurementCursors.h"
#include "ui/chart/PointReadout.h"

class QCPAbstractLegendItem;
class QMouseEvent;
class QTableWidget;
class QWheelEvent;

namespace veltaro::ui {

class ChartPlot;
class NavigationToolbar;

class ChartPointer : public QObject {
    Q_OBJECT
public:
    // `drawn` (the chart owner's record of its last redraw), `toolbar`,
    // `cursor_table` and `translator` outlive the pointer. `top` is the top
    // pane, which the cursors are drawn on.
    ChartPointer(const DrawnChart& drawn, ChartPlot* top, NavigationToolbar* toolbar, QTableWidget* cursor_table,
                 const Translator& translator, QObject* parent);

    // The chart's panes, top first, as they are laid out now: a pane not met
    // before gets the pointer's handling, one no longer listed is forgotten.
    // The readout is hidden.
    void set_panes(std::vector<ChartPlot*> panes);
    const std::vector<ChartPlot*>& panes() const { return panes_; }
    // Whether the readout names the event nearest the pointer (while the
    // events are drawn). An elided event text tells its whole self as a
    // tooltip in any case.
    void set_events_named(bool named);

    // ---- point readout ----
    PointReadout& readout() { return readout_; }
    const PointReadout& readout() const { return readout_; }
    void set_readout_on_click(bool on);
    void set_readout_on_hover(bool on);
    void set_readout_all_series(bool on);
    // What the readout tells for the pointer at `pos` of pane `pane`: every
    // curve of that pane at the pointer's X, or its nearest point; none
    // without curves there.
    std::optional<PointInfo> point_info_at(std::size_t pane, const QPoint& pos) const;
    // Shows `info` in pane `pane`; the event nearest to the pointer at `pos`,
    // when one is drawn within a few pixels, is named under the values.
    void show_point_info(std::size_t pane, const PointInfo& info, const QPoint& pos);
    // Shows the readout in the top pane at Dataset row `row` of the drawn rows
    // (every shown curve there at that row's X); none, or a row that is not
    // drawn, takes it away. Another view's pointer (the XY view) marks its row so.
    void show_readout_at_row(std::optional<std::size_t> row);

    // ---- measurement cursors ----
    const MeasurementCursors& cursors() const { return cursors_; }
    // Turns the cursors on (at a third and two thirds of the view) or off;
    // they stay off without curves.
    void set_cursors(bool on);
    void turn_cursors_off() { cursors_.turn_off(); }
    // After a new drawing: the cursors again at their rows, their table anew.
    void redraw_cursors() { cursors_.redraw(cursor_context()); }
    // The cursors' table again, for changed visibility or language.
    void refresh_cursors() { cursors_.refresh(cursor_context()); }

signals:
    // Any press on pane `pane` that is no cursor's grab.
    void pane_pressed(std::size_t pane);
    // A left click on a legend entry.
    void legend_clicked(QCPAbstractLegendItem* item);
    // A right press on the legend entry of curve `name`, or elsewhere on a pane.
    void legend_menu_requested(const std::string& name, const QPoint& global_pos);
    void chart_menu_requested(const QPoint& global_pos);
    // The legend entry of curve `name` was dragged from its pane and let go over pane `pane`.
    void curve_dropped(const std::string& name, std::size_t pane);
    // Alt + drag of a comparison run's curve: run `run` (1 for the first run)
    // is to lie `delta_seconds` later than where the press found it; then the drag ends.
    void run_dragged(std::size_t run, double delta_seconds);
    void run_drag_finished();
    void status_message(const QString& text);
    // The pointer's readout is at Dataset row `row`; none once it is taken away.
    void readout_row_changed(std::optional<std::size_t> row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString qtr(std::string_view key, const TrArgs& values = {}) const;
    // Connects a pane met for the first time.
    void take_over(ChartPlot* pane);
    // The place of `pane` among the panes; none for a pane being let go.
    std::optional<std::size_t> index_of(const QObject* pane) const;
    void on_press(std::size_t pane, QMouseEvent* event);
    void on_move(std::size_t pane, QMouseEvent* event);
    void on_release(QMouseEvent* event);
    void on_wheel(std::size_t pane, QWheelEvent* event);
    void on_leave();
    // The pan and zoom-box tools act on this press of `pane`.
    void choose_navigation(ChartPlot* pane, QMouseEvent* event);
    bool navigation_tool_active() const;
    void update_readout_at(std::size_t pane, const QPoint& pos);
    // The curve whose legend entry in pane `pane` is at `pos`, if any.
    const DrawnCurve* legend_curve_at(std::size_t pane, const QPoint& pos) const;
    CursorContext cursor_context() const;
    std::string readout_mode_text() const;
    void status_readout_mode();
    void switch_readout_trigger(bool& trigger, bool& other, bool on);

    const DrawnChart& drawn_;
    NavigationToolbar* toolbar_;
    const Translator& tr_;
    std::vector<ChartPlot*> panes_;
    bool events_named_ = true;
    MeasurementCursors cursors_;
    PointReadout readout_;
    // True while the press that began a pan drag is held.
    bool panning_ = false;
    // A left press on a legend entry, held: a drag of the entry once the
    // pointer has moved far enough.
    struct EntryDrag {
        std::string curve;
        std::size_t from = 0;
        QPoint start;  // global
        bool moving = false;
    };
    std::optional<EntryDrag> entry_drag_;
    // An Alt press on a run's curve, held: the run follows the pointer along X.
    struct RunDrag {
        std::size_t run = 0;
        std::size_t pane = 0;
        double start_x = 0.0;  // plot units
    };
    std::optional<RunDrag> run_drag_;
    // The run whose curve in pane `pane` is nearest to `pos`; none without run curves there.
    std::optional<std::size_t> run_near(std::size_t pane, const QPoint& pos) const;
    // The pane under the global position `global`; none outside every pane.
    std::optional<std::size_t> pane_at(const QPoint& global) const;
    struct PendingHover {
        std::size_t pane;
        QPoint pos;
    };
    std::optional<PendingHover> pending_hover_;
    bool hover_search_pending_ = false;
};

} // namespace veltaro::ui
