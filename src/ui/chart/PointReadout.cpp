#include "ui/chart/PointReadout.h"

#include <cmath>
#include <qcustomplot.h>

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
    auto* anchor = new QCPItemTracer(plot_);
    on_axis_of(anchor->position, info.label);
    anchor->position->setCoords(info.x, info.y);
    anchor->setStyle(QCPItemTracer::tsNone);

    auto* box = new QCPItemText(plot_);
    box->position->setParentAnchor(anchor->position);
    box->position->setCoords(points_to_pixels(plot_, 14), -points_to_pixels(plot_, 14));
    box->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    box->setTextAlignment(Qt::AlignLeft);
    box->setText(QString::fromStdString(text));
    int pad = int(std::lround(0.35 * box->font().pointSizeF() * plot_->logicalDpiY() / 72.0));
    box->setPadding(QMargins(pad, pad, pad, pad));
    QColor face("#fff8dc");
    face.setAlphaF(0.95);
    box->setBrush(face);
    box->setPen(QPen(QColor("#666666")));
    box->setClipToAxisRect(true);

    auto* arrow = new QCPItemLine(plot_);
    arrow->start->setParentAnchor(box->bottomLeft);
    arrow->end->setParentAnchor(anchor->position);
    QPen arrow_pen(QColor("#666666"), 0.9);
    arrow_pen.setCosmetic(true);
    arrow->setPen(arrow_pen);
    arrow->setHead(QCPLineEnding(QCPLineEnding::esLineArrow, 6, 8));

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

    auto* vline = new QCPItemStraightLine(plot_);
    vline->point1->setCoords(info.x, 0);
    vline->point2->setCoords(info.x, 1);
    QColor line_colour("#777777");
    line_colour.setAlphaF(0.8);
    QPen line_pen(line_colour, 0.8, Qt::DotLine);
    line_pen.setCosmetic(true);
    vline->setPen(line_pen);

    box_ = box;
    anchor_item_ = anchor;
    arrow_ = arrow;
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
    remove(arrow_);
    remove(anchor_item_);
    remove(vline_);
    for (QCPAbstractItem* m : markers_) remove(m);
    box_ = nullptr;
    arrow_ = nullptr;
    anchor_item_ = nullptr;
    vline_ = nullptr;
    markers_.clear();
    anchor_.clear();
    if (repaint) plot_->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace veltaro::ui
