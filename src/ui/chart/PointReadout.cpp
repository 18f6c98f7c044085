#include "ui/chart/PointReadout.h"

#include <cmath>
#include <qcustomplot.h>

#include "ui/chart/DevicePens.h"
#include "ui/chart/ReadoutBoxItem.h"

namespace veltaro::ui {

namespace {
double points_to_pixels(const QWidget* w, double points) { return points * w->logicalDpiY() / 72.0; }
} // namespace

void PointReadout::show(const PointInfo& info, const std::string& text,
                        const std::function<QColor(const std::string& series)>& colour_of,
                        const std::function<QCPAxis*(const std::string& series)>& value_axis_of) {
    clear(false);
    auto on_axis_of = [&](QCPItemPosition* position, const std::string& series) {
        if (value_axis_of) position->setAxes(plot_->xAxis, value_axis_of(series));
    };
    auto add_marker = [&](const std::string& series, double x, double y, const QColor& colour, double size_points) {
        auto* marker = new QCPItemTracer(plot_);
        on_axis_of(marker->position, series);
        marker->position->setCoords(x, y);
        marker->setStyle(QCPItemTracer::tsCircle);
        marker->setSize(points_to_pixels(plot_, size_points));
        marker->setPen(QPen(colour));
        marker->setBrush(colour);
        markers_.push_back(marker);
    };
    if (!info.markers.empty()) {
        for (const PointMarker& m : info.markers) add_marker(m.series, m.x, m.value, colour_of(m.series), 5.5);
    } else {
        add_marker(info.label, info.x, info.y, colour_of(info.label), 6);
    }

    auto* vline = new DeviceScaled<QCPItemStraightLine>(plot_);
    vline->point1->setCoords(info.x, 0);
    vline->point2->setCoords(info.x, 1);
    QColor line_colour("#777777");
    line_colour.setAlphaF(0.8);
    vline->setPen(QPen(line_colour, 0.8, Qt::DotLine));

    // Last, so the box is drawn over the markers and the line.
    auto* box = new ReadoutBoxItem(plot_);
    on_axis_of(box->anchor, info.label);
    box->anchor->setCoords(info.x, info.y);
    box->set_text(QString::fromStdString(text));

    box_ = box;
    vline_ = vline;
    anchor_ = info.label;
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void PointReadout::clear(bool repaint) {
    // Items that a clearing of the plot removed already are simply gone.
    auto remove = [this](QCPAbstractItem* item) {
        if (item && plot_->hasItem(item)) plot_->removeItem(item);
    };
    remove(box_);
    remove(vline_);
    for (QCPAbstractItem* m : markers_) remove(m);
    box_ = nullptr;
    vline_ = nullptr;
    markers_.clear();
    anchor_.clear();
    if (repaint) plot_->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace veltaro::ui
