#pragma once
// The two measurement cursors A and B: vertical lines through every pane of
// the chart that the user drags along the rows, named at their top in the top
// pane, and the small table under the chart that says what they read (the
// core's read_cursors) for the curves of every pane. They own their items and
// the table's contents; a clearing of a plot may delete its items first. The
// lines live on the panes' cursor layers: a drag repaints those layers alone.
#include <QPointer>
#include <QObject>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/chart/ReadoutSearch.h"
#include "core/chart/RunReadout.h"
#include "core/i18n/Translator.h"

class QCPItemStraightLine;
class QCPItemText;
class QTableWidget;

namespace veltaro::ui {

class ChartPlot;

// What the cursors read from: the chart's last drawing.
struct CursorContext {
    SharedX shared_x;
    bool datetime_axis = false;
    std::vector<PlottedCurve> curves;  // valid while the chart's curves are unchanged
    std::string x_label;
    // The comparison runs' curves, each run over its own X, and their channels.
    std::vector<PlottedRun> runs{};
    std::vector<std::vector<std::string>> run_channels{};
};

class MeasurementCursors {
public:
    // `top` (the top pane), `table` and `translator` outlive the cursors.
    MeasurementCursors(ChartPlot* top, QTableWidget* table, const Translator& translator)
        : panes_{top}, table_(table), tr_(translator) {}

    // The chart's panes, top first (the top one first as it was made); each
    // outlives its place here. The lines show in each of them from the next
    // drawing of the cursors on.
    void set_panes(std::span<ChartPlot* const> panes);

    bool on() const { return on_; }
    // Shows the cursors at a third and two thirds of the visible X range,
    // snapped to rows; nothing happens without rows.
    void turn_on(const CursorContext& context);
    // Removes the lines and hides the table.
    void turn_off();
    // After a new drawing: the lines again at their rows' X (snapped anew), the table refreshed.
    void redraw(const CursorContext& context);
    // The table again, for changed visibility or language.
    void refresh(const CursorContext& context);

    // A left press at `pos` of `pane` (one of the panes): grabs the cursor
    // whose line is within a few pixels; false when none is.
    bool press(const ChartPlot& pane, const QPoint& pos);
    bool dragging() const { return grabbed_ != nullptr; }
    // Moves the grabbed cursor to the row nearest to `pos` of `pane`.
    void drag_to(const ChartPlot& pane, const QPoint& pos, const CursorContext& context);
    void release() { grabbed_ = nullptr; }

    // The cursors' rows (positions of the shared X); none while off.
    std::optional<std::size_t> row_a() const { return on_ ? std::optional(a_.row) : std::nullopt; }
    std::optional<std::size_t> row_b() const { return on_ ? std::optional(b_.row) : std::nullopt; }
    // The pixel column of a cursor's line (the same in every pane).
    int line_pixel(bool b) const;
    // How many panes show the lines.
    std::size_t panes_with_lines() const;

private:
    struct Cursor {
        std::size_t row = 0;
        double x = 0.0;  // the row's X in plot units
        // Guarded: a clearing of a plot deletes them, and a later item may
        // take the address of one, which a plain pointer could not tell apart.
        // One line per pane, in the panes' order; the label in the top pane.
        std::vector<QPointer<QCPItemStraightLine>> lines;
        QPointer<QCPItemText> label;
    };
    ChartPlot* top() const { return panes_.front(); }
    // Repaints the cursor layer of every pane.
    void repaint();
    void place(Cursor& cursor, std::size_t row, const CursorContext& context, const char* name);
    // Puts the cursor's line into every pane (and its label into the top one) at `x`.
    void place(Cursor& cursor, std::size_t row, double x, const char* name);
    void remove_items();
    void fill_table(const CursorContext& context);

    std::vector<ChartPlot*> panes_;
    QTableWidget* table_;
    const Translator& tr_;
    bool on_ = false;
    Cursor a_, b_;
    Cursor* grabbed_ = nullptr;
};

} // namespace veltaro::ui
