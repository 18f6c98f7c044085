#pragma once
// A dashed curve whose points stand closer than a pixel along X draws its
// dashes along X (DashAlongX.h): each dash a solid stretch, which keeps the
// pattern visible and costs what a solid line costs. Any other line, and
// every solid one, draws as the pen draws it.
#include <QPointF>
#include <QVector>

#include <qcustomplot.h>

namespace veltaro::ui {

// The dashes of the painter's pen laid along X over `lines` (pixel positions),
// with a NaN point between one dash and the next; an empty vector when the
// pen is solid or the points stand far enough apart for its own dashes.
QVector<QPointF> dense_dashes(const QCPPainter& painter, const QVector<QPointF>& lines);

// Draws `lines` through `draw(lines)` with the painter's pen, dense dashed
// lines as their dashes with the pen made solid meanwhile.
template <typename Draw>
void draw_with_dense_dashes(QCPPainter& painter, const QVector<QPointF>& lines, Draw draw) {
    const QVector<QPointF> dashed = dense_dashes(painter, lines);
    if (dashed.isEmpty()) return draw(lines);
    const QPen pen = painter.pen();
    QPen solid = pen;
    solid.setStyle(Qt::SolidLine);
    painter.setPen(solid);
    draw(dashed);
    painter.setPen(pen);
}

} // namespace veltaro::ui
