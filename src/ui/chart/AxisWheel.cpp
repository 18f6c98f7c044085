/*
 * Finds the axis whose strip lies under the pointer and turns a wheel event into a zoom of that
 * axis, or of the X axis when no strip is hit.
 */
#include "ui/chart/AxisWheel.h"

#include <QWheelEvent>
#include <cmath>

#include <qcustomplot.h>

#include "ui/chart/NavigationToolbar.h"

namespace veltaro::ui {

namespace {
// A wheel notch as most mice report it.
constexpr double NOTCH = 120.0;
} // namespace

QCPAxis* axis_at(const QCustomPlot& pane, const QPointF& pos) {
    const QCPAxisRect* rect = pane.axisRect();
    const QRect area = rect->rect();
    if (!rect->outerRect().contains(pos.toPoint())) return nullptr;
    // For a plot area of x 50 to 449 and y 10 to 309, (30, 100) is the left axis, (200, 320) the X
    // axis and the corner (30, 320) none.
    const bool beside = pos.y() >= area.top() && pos.y() <= area.bottom();
    const bool under = pos.x() >= area.left() && pos.x() <= area.right() && pos.y() > area.bottom();
    if (beside && pos.x() < area.left()) return pane.yAxis;
    if (beside && pos.x() > area.right()) return pane.yAxis2->visible() ? pane.yAxis2 : nullptr;
    return under ? pane.xAxis : nullptr;
}

void zoom_by_wheel(QCustomPlot& pane, const QWheelEvent& event, const QCPAxis* shared_x, NavigationToolbar& toolbar) {
    const QPointF pos = event.position();
    if (!pane.axisRect()->outerRect().contains(pos.toPoint())) return;
    QCPAxis* over = axis_at(pane, pos);
    QCPAxis* zoomed = over ? over : pane.xAxis;
    const double steps = event.angleDelta().y() / NOTCH;
    if (steps == 0) return;
    const bool horizontal = zoomed->orientation() == Qt::Horizontal;
    // With a zoom factor of 0.85, one notch forward scales the range by 0.85, one back by 1/0.85,
    // about 1.18.
    const double factor = std::pow(pane.axisRect()->rangeZoomFactor(zoomed->orientation()), steps);
    zoomed->scaleRange(factor, zoomed->pixelToCoord(horizontal ? pos.x() : pos.y()));
    pane.replot();
    toolbar.record_wheel_step(horizontal ? shared_x : zoomed);
}

} // namespace veltaro::ui
