/*
 * Shows one point readout at a time by moving a reusable set of plot items. show makes sure enough
 * markers exist, places them with the line and the box, hides the surplus and repaints the readout
 * layer. clear only hides the items, so the next show can use them again. The set of markers grows
 * to the largest number asked for and does not shrink.
 */
#include "ui/chart/PointReadout.h"

#include <cmath>
#include <qcustomplot.h>

#include "ui/chart/ChartPlot.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/ReadoutBoxItem.h"

namespace veltaro::ui {

namespace {
// A point is 1/72 inch, so 6 points at 96 dots per inch are 8 pixels.
double points_to_pixels(const QWidget* w, double points) { return points * w->logicalDpiY() / 72.0; }
} // namespace

void PointReadout::make_items(std::size_t markers) {
    if (box_ && markers_.size() >= markers) return;
    // A layer draws its items in the order they joined it: the line and the
    // box join again after new markers, so that the box stays over them all.
    if (box_) {
        // removeItem deletes the item, so both pointers are stale until the new line and box are
        // made below.
        plot_->removeItem(box_);
        plot_->removeItem(vline_);
    }
    plot_->make_on(plot_->readout_layer(), [this, markers] {
        while (markers_.size() < markers) {
            auto* marker = new QCPItemTracer(plot_);
            marker->setStyle(QCPItemTracer::tsCircle);
            marker->setVisible(false);
            markers_.push_back(marker);
        }
        vline_ = new DeviceScaled<QCPItemStraightLine>(plot_);
        QColor line_colour("#777777");
        line_colour.setAlphaF(0.8);
        vline_->setPen(QPen(line_colour, 0.8, Qt::DotLine));
        vline_->setVisible(false);
        box_ = new ReadoutBoxItem(plot_);
        box_->setVisible(false);
    });
}

void PointReadout::show(const PointInfo& info, const std::string& text,
                        const std::function<QColor(const std::string& series)>& colour_of,
                        const std::function<QCPAxis*(const std::string& series)>& value_axis_of) {
    const std::size_t wanted = info.markers.empty() ? 1 : info.markers.size();
    make_items(wanted);
    auto on_axis_of = [&](QCPItemPosition* position, const std::string& series) {
        // Set on every show, because a reused item may still sit on the value axis of another
        // series.
        position->setAxes(plot_->xAxis, value_axis_of ? value_axis_of(series) : plot_->yAxis);
    };
    auto place_marker = [&](QCPItemTracer* marker, const std::string& series, double x, double y, double size_points) {
        on_axis_of(marker->position, series);
        marker->position->setCoords(x, y);
        marker->setSize(points_to_pixels(plot_, size_points));
        const QColor colour = colour_of(series);
        marker->setPen(QPen(colour));
        marker->setBrush(colour);
        marker->setVisible(true);
    };
    if (!info.markers.empty()) {
        for (std::size_t i = 0; i < info.markers.size(); ++i) {
            const PointMarker& m = info.markers[i];
            place_marker(markers_[i], m.series, m.x, m.value, 5.5);
        }
    } else {
        place_marker(markers_[0], info.label, info.x, info.y, 6);
    }
    // After a readout with five markers, one with two hides those at index 2 to 4.
    for (std::size_t i = wanted; i < markers_.size(); ++i) markers_[i]->setVisible(false);

    // A straight line runs on endlessly through its two points, so 0 and 1 only make it vertical,
    // whatever the value range is.
    vline_->point1->setCoords(info.x, 0);
    vline_->point2->setCoords(info.x, 1);
    vline_->setVisible(true);
    on_axis_of(box_->anchor, info.label);
    box_->anchor->setCoords(info.x, info.y);
    box_->set_text(QString::fromStdString(text));
    box_->setVisible(true);

    shown_ = true;
    shown_markers_ = wanted;
    anchor_ = info.label;
    plot_->repaint_layer(plot_->readout_layer());
}

void PointReadout::clear(bool repaint) {
    // The line is made together with the box, so one check covers both before the first show.
    if (box_) {
        box_->setVisible(false);
        vline_->setVisible(false);
    }
    for (QCPItemTracer* m : markers_) m->setVisible(false);
    shown_ = false;
    shown_markers_ = 0;
    anchor_.clear();
    if (repaint) plot_->repaint_layer(plot_->readout_layer());
}

} // namespace veltaro::ui
