#pragma once
// What a logarithmic axis cannot place: a value at or below zero has no
// position on it, and the plot would put such a point far outside its area
// and run the line there and back. Those points are drawn as gaps instead, as
// missing values are; the chart tells the user how many it leaves out.
#include <QVector>
#include <limits>

#include <qcustomplot.h>

namespace veltaro::ui {

inline bool is_logarithmic(const QCPAxis* axis) { return axis && axis->scaleType() == QCPAxis::stLogarithmic; }

// Makes gaps (a not-a-number value) of the points from `from` on that a
// logarithmic key or value axis cannot place. Points of graphs and of curves
// alike; the vector is copied only when a point changes.
template <typename Point>
void gap_what_log_axes_cannot_place(QVector<Point>& points, qsizetype from, bool key_log, bool value_log) {
    if (!key_log && !value_log) return;
    auto unplaceable = [&](const Point& p) { return (key_log && p.key <= 0) || (value_log && p.value <= 0); };
    for (qsizetype i = from; i < points.size(); ++i)
        if (unplaceable(points.at(i))) points[i].value = std::numeric_limits<double>::quiet_NaN();
}

} // namespace veltaro::ui
