/*
 * A cursor is a row and that row's X; place() shows it as one dashed line per pane and a label in
 * the top pane. press() picks a cursor, drag_to() snaps it to the nearest row and repaints only
 * the cursor layers, and release() ends the drag. Whenever rows are looked up anew, fill_table()
 * follows: it reads the plotted curves at both rows and the comparison runs at the cursors' X.
 * After a new drawing redraw() has to run, because stored row numbers belong to the data they were
 * found in.
 */
#include "ui/chart/MeasurementCursors.h"

#include <QHeaderView>
#include <QTableWidget>
#include <cassert>
#include <cmath>
#include <qcustomplot.h>

#include "core/chart/CursorMeasurement.h"
#include "core/chart/RunReadout.h"
#include "ui/chart/ChartPlot.h"

namespace veltaro::ui {

namespace {
// How near a press must be to a line to take it, in pixels.
constexpr double GRAB_DISTANCE = 5.0;
const QColor CURSOR_COLOUR("#444444");
} // namespace

void MeasurementCursors::set_panes(std::span<ChartPlot* const> panes) {
    // The top pane stays the same for the object's life: the label sits in it and the visible
    // range is read from it.
    assert(!panes.empty() && panes.front() == top());
    // The old items go while panes_ still holds the old list, since lines[k] can only be removed
    // from the plot it was made in.
    remove_items();
    panes_.assign(panes.begin(), panes.end());
    if (!on_) return;
    // No context is at hand here, so the stored row and X are used again as they are. The table
    // needs no refill, as neither changes.
    place(a_, a_.row, a_.x, "A");
    place(b_, b_.row, b_.x, "B");
}

void MeasurementCursors::place(Cursor& cursor, std::size_t row, double x, const char* name) {
    cursor.row = row;
    cursor.x = x;
    cursor.lines.resize(panes_.size());
    for (std::size_t k = 0; k < panes_.size(); ++k) {
        ChartPlot* pane = panes_[k];
        QPointer<QCPItemStraightLine>& line = cursor.lines[k];
        // A line that is still in its pane is only moved, so a drag creates no items. New ones are
        // made on the first showing, for a new pane, or after a clearing of the plot.
        if (!line || !pane->hasItem(line)) {
            pane->make_on(pane->cursor_layer(), [&] {
                line = new QCPItemStraightLine(pane);
                QPen pen(CURSOR_COLOUR, 1.0, Qt::DashLine);
                pen.setCosmetic(true);
                line->setPen(pen);
            });
        }
        // Equal X values make the line vertical. It runs on beyond both points, so 0 and 1 give
        // only its direction and need not lie in the visible range.
        line->point1->setCoords(cursor.x, 0);
        line->point2->setCoords(cursor.x, 1);
    }
    ChartPlot* plot = top();
    if (!cursor.label || !plot->hasItem(cursor.label)) {
        plot->make_on(plot->cursor_layer(), [&] {
            cursor.label = new QCPItemText(plot);
            cursor.label->setText(name);
            cursor.label->setColor(CURSOR_COLOUR);
            cursor.label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
            cursor.label->setPositionAlignment(Qt::AlignHCenter | Qt::AlignTop);
            cursor.label->setFont(QFont(plot->font().family(), 9, QFont::Bold));
        });
    }
    // X is in plot units and Y a share of the axis rect: the label follows its line through a zoom
    // while 0.0 holds it at the top edge.
    cursor.label->position->setCoords(cursor.x, 0.0);
}

void MeasurementCursors::place(Cursor& cursor, std::size_t row, const CursorContext& context, const char* name) {
    place(cursor, row, context.shared_x.x[row], name);
}

void MeasurementCursors::repaint() {
    for (ChartPlot* pane : panes_) pane->repaint_layer(pane->cursor_layer());
}

void MeasurementCursors::turn_on(const CursorContext& context) {
    const QCPRange visible = top()->xAxis->range();
    // A visible range of 0 to 90 puts A at the row nearest to 30 and B at the one nearest to 60.
    // Both rows are found before any state changes, so a failure leaves the cursors fully off.
    auto a = cursor_row(context.shared_x, context.datetime_axis, visible.lower + visible.size() / 3);
    auto b = cursor_row(context.shared_x, context.datetime_axis, visible.lower + visible.size() * 2 / 3);
    if (!a || !b) return;
    on_ = true;
    place(a_, *a, context, "A");
    place(b_, *b, context, "B");
    fill_table(context);
    for (ChartPlot* pane : panes_) pane->replot(QCustomPlot::rpQueuedReplot);
}

void MeasurementCursors::remove_items() {
    // Items that a clearing of a plot removed already are simply gone (null).
    for (Cursor* c : {&a_, &b_}) {
        // Both bounds are needed: lines is empty until the first place(), and its length need not
        // match panes_.
        for (std::size_t k = 0; k < c->lines.size() && k < panes_.size(); ++k)
            if (c->lines[k]) panes_[k]->removeItem(c->lines[k]);
        if (c->label) top()->removeItem(c->label);
        c->lines.clear();
        c->label = nullptr;
    }
}

void MeasurementCursors::turn_off() {
    on_ = false;
    // This ends a drag under way, so further pointer moves find nothing to move.
    grabbed_ = nullptr;
    remove_items();
    table_->hide();
    for (ChartPlot* pane : panes_) pane->replot(QCustomPlot::rpQueuedReplot);
}

void MeasurementCursors::redraw(const CursorContext& context) {
    if (!on_) return;
    // A drawing empties the plot: the lines are made again where they stood.
    remove_items();
    // remove_items() leaves each cursor's X alone, and the row is looked up from it: the same X
    // may have another row number in the new data. If either lookup finds no row, both cursors are
    // turned off.
    auto a = cursor_row(context.shared_x, context.datetime_axis, a_.x);
    auto b = cursor_row(context.shared_x, context.datetime_axis, b_.x);
    if (!a || !b) {
        turn_off();
        return;
    }
    place(a_, *a, context, "A");
    place(b_, *b, context, "B");
    fill_table(context);
}

void MeasurementCursors::refresh(const CursorContext& context) {
    if (on_) fill_table(context);
}

int MeasurementCursors::line_pixel(bool b) const { return int(std::lround(top()->xAxis->coordToPixel((b ? b_ : a_).x))); }

std::size_t MeasurementCursors::panes_with_lines() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < a_.lines.size(); ++k)
        n += a_.lines[k] && b_.lines.size() > k && b_.lines[k] && a_.lines[k]->visible() && b_.lines[k]->visible();
    return on_ ? n : 0;
}

bool MeasurementCursors::press(const ChartPlot& pane, const QPoint& pos) {
    if (!on_) return false;
    // Distances are taken in pixels, so a line is equally easy to grab at every zoom.
    const double da = std::abs(pane.xAxis->coordToPixel(a_.x) - pos.x());
    const double db = std::abs(pane.xAxis->coordToPixel(b_.x) - pos.x());
    const bool near_a = da <= GRAB_DISTANCE, near_b = db <= GRAB_DISTANCE;
    if (!near_a && !near_b) return false;
    // With both lines in reach the nearer one wins: a press at 100 with A at 97 and B at 102 takes
    // B. Equal distances take A.
    grabbed_ = near_a && (!near_b || da <= db) ? &a_ : &b_;
    return true;
}

void MeasurementCursors::drag_to(const ChartPlot& pane, const QPoint& pos, const CursorContext& context) {
    if (!grabbed_) return;
    auto row = cursor_row(context.shared_x, context.datetime_axis, pane.xAxis->pixelToCoord(pos.x()));
    // Moves within one row stop here, which spares refilling the table and repainting for each
    // pointer event.
    if (!row || *row == grabbed_->row) return;
    place(*grabbed_, *row, context, grabbed_ == &a_ ? "A" : "B");
    fill_table(context);
    repaint();
}

void MeasurementCursors::fill_table(const CursorContext& context) {
    // The rows index the shared X directly, so they must have been found in this same context.
    const CursorReading reading = read_cursors(context.shared_x, context.datetime_axis, a_.row, b_.row, context.curves);
    // Each run is read at its own rows nearest to where the cursors stand.
    std::vector<CursorReading> runs;
    std::vector<std::vector<std::string>> channels;
    for (std::size_t r = 0; r < context.runs.size(); ++r) {
        std::optional<CursorReading> run = read_run_cursors(context.runs[r], context.datetime_axis, a_.x, b_.x);
        // A run without a reading is left out of both lists, which keeps runs and channels matched
        // by position.
        if (!run) continue;
        // The reading leaves hidden curves out; so do their channels.
        std::vector<std::string> shown;
        for (std::size_t k = 0; k < context.runs[r].curves.size(); ++k)
            if (context.runs[r].curves[k].visible) shown.push_back(context.run_channels[r][k]);
        runs.push_back(std::move(*run));
        channels.push_back(std::move(shown));
    }
    const auto rows = cursor_table_with_runs(reading, runs, channels, context.x_label, context.datetime_axis, tr_);
    table_->clear();
    table_->setColumnCount(int(rows.front().size()));
    // The first of the rows holds the headings. Five rows thus make four table rows, and rows[1]
    // lands in table row 0.
    table_->setRowCount(int(rows.size()) - 1);
    QStringList headings;
    for (const std::string& h : rows.front()) headings << QString::fromStdString(h);
    table_->setHorizontalHeaderLabels(headings);
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
            // Without the editable flag the cells can be selected but not changed.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(int(r - 1), int(c), item);
        }
    table_->resizeColumnsToContents();
    // Up to six rows show without scrolling.
    const int shown_rows = std::min(table_->rowCount(), 6);
    // The height is summed after filling, from the header, both frame edges and the rows shown:
    // four rows count in full, ten count as six and scroll.
    int height = table_->horizontalHeader()->height() + 2 * table_->frameWidth();
    for (int r = 0; r < shown_rows; ++r) height += table_->rowHeight(r);
    table_->setFixedHeight(height);
    table_->show();
}

} // namespace veltaro::ui
