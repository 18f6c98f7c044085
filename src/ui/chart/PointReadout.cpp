/*
 * Keeps one set of plot items per pane and turns a point's info into their positions and
 * visibility. show() first completes the items through make_items(), then places markers and box
 * in one pane and the line in all, records what is shown and repaints; clear() hides everything
 * and drops that record. The shown pane is remembered by its index, so set_panes() may run only
 * while nothing is shown.
 */
#include "ui/chart/PointReadout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <qcustomplot.h>

#include "ui/chart/ChartPlot.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/ReadoutBoxItem.h"

namespace veltaro::ui {

namespace {
// A point is 1/72 inch: at 96 dpi a marker of 6 points is 8 pixels wide.
double points_to_pixels(const QWidget* w, double points) { return points * w->logicalDpiY() / 72.0; }
} // namespace

void PointReadout::set_panes(std::span<ChartPlot* const> panes) {
    assert(!shown_ && "the readout is hidden before its panes change");
    std::vector<PaneItems> next;
    for (ChartPlot* plot : panes) {
        // Panes are matched by their plot, not their index, so a pane that moves in the stack
        // keeps its items.
        auto known = std::find_if(panes_.begin(), panes_.end(), [plot](const PaneItems& p) { return p.plot == plot; });
        next.push_back(known != panes_.end() ? std::move(*known) : PaneItems{plot, nullptr, nullptr, {}});
    }
    panes_ = std::move(next);
}

void PointReadout::make_items(PaneItems& pane, std::size_t markers) {
    // Markers are never taken away, so a smaller count, or 0 for a pane that needs just the line,
    // returns here once the box exists.
    if (pane.box && pane.markers.size() >= markers) return;
    ChartPlot* plot = pane.plot;
    // A layer draws its items in the order they joined it: the line and the
    // box join again after new markers, so that the box stays over them all.
    if (pane.box) {
        // The plot deletes what it removes; both pointers dangle until they are set again below.
        plot->removeItem(pane.box);
        plot->removeItem(pane.line);
    }
    plot->make_on(plot->readout_layer(), [&pane, plot, markers] {
        while (pane.markers.size() < markers) {
            auto* marker = new QCPItemTracer(plot);
            marker->setStyle(QCPItemTracer::tsCircle);
            marker->setVisible(false);
            pane.markers.push_back(marker);
        }
        pane.line = new DeviceScaled<QCPItemStraightLine>(plot);
        QColor line_colour("#777777");
        line_colour.setAlphaF(0.8);
        pane.line->setPen(QPen(line_colour, 0.8, Qt::DotLine));
        pane.line->setVisible(false);
        pane.box = new ReadoutBoxItem(plot);
        pane.box->setVisible(false);
    });
}

void PointReadout::show(std::size_t pane, const PointInfo& info, const std::string& text,
                        const std::function<QColor(const std::string& series)>& colour_of,
                        const std::function<QCPAxis*(const std::string& series)>& value_axis_of) {
    assert(pane < panes_.size());
    // The steps below hide surplus markers in the new pane only, so the old pane's box and markers
    // must go first; the repaint at the end covers both panes.
    if (shown_ && *shown_ != pane) clear(false);
    // Without markers in the info, a single one marks the info's own point.
    const std::size_t wanted = info.markers.empty() ? 1 : info.markers.size();
    for (PaneItems& p : panes_) make_items(p, &p == &panes_[pane] ? wanted : 0);
    PaneItems& here = panes_[pane];
    ChartPlot* plot = here.plot;
    auto on_axis_of = [&](QCPItemPosition* position, const std::string& series) {
        position->setAxes(plot->xAxis, value_axis_of ? value_axis_of(series) : plot->yAxis);
    };
    auto place_marker = [&](QCPItemTracer* marker, const std::string& series, double x, double y, double size_points) {
        on_axis_of(marker->position, series);
        marker->position->setCoords(x, y);
        marker->setSize(points_to_pixels(plot, size_points));
        const QColor colour = colour_of(series);
        marker->setPen(QPen(colour));
        marker->setBrush(colour);
        marker->setVisible(true);
    };
    if (!info.markers.empty()) {
        for (std::size_t i = 0; i < info.markers.size(); ++i) {
            const PointMarker& m = info.markers[i];
            place_marker(here.markers[i], m.series, m.x, m.value, 5.5);
        }
    } else {
        place_marker(here.markers[0], info.label, info.x, info.y, 6);
    }
    // Left over from a fuller readout: after four markers, one with two hides the last two.
    for (std::size_t i = wanted; i < here.markers.size(); ++i) here.markers[i]->setVisible(false);

    // The line marks the same X in every pane, the panes sharing their X axis.
    for (PaneItems& p : panes_) {
        // The item runs endlessly through its two points, so the values 0 and 1 only make it
        // vertical.
        p.line->point1->setCoords(info.x, 0);
        p.line->point2->setCoords(info.x, 1);
        p.line->setVisible(true);
    }
    on_axis_of(here.box->anchor, info.label);
    here.box->anchor->setCoords(info.x, info.y);
    here.box->set_text(QString::fromStdString(text));
    here.box->setVisible(true);

    shown_ = pane;
    shown_markers_ = wanted;
    anchor_ = info.label;
    repaint();
}

void PointReadout::clear(bool repaint_now) {
    for (PaneItems& p : panes_) {
        // Box and line are made together, so a pane that has had no readout yet has neither.
        if (p.box) {
            p.box->setVisible(false);
            p.line->setVisible(false);
        }
        for (QCPItemTracer* m : p.markers) m->setVisible(false);
    }
    shown_.reset();
    shown_markers_ = 0;
    anchor_.clear();
    if (repaint_now) repaint();
}

bool PointReadout::has_line_in(std::size_t pane) const {
    return pane < panes_.size() && panes_[pane].line && panes_[pane].line->visible();
}

void PointReadout::repaint() {
    for (PaneItems& p : panes_) p.plot->repaint_layer(p.plot->readout_layer());
}

} // namespace veltaro::ui
