/*
 * Converts the pen's dash pattern to the pixel units of the line and leaves it to dash_dense_line
 * whether dashes are laid along X. Each empty result makes draw_with_dense_dashes draw the line as
 * it came, with its pen unchanged.
 */
#include "ui/chart/DenseDashes.h"

#include <optional>
#include <vector>

#include "core/chart/DashAlongX.h"
#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

QVector<QPointF> dense_dashes(const QCPPainter& painter, const QVector<QPointF>& lines) {
    const QPen& pen = painter.pen();
    const bool dashed = pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen;
    if (!dashed || lines.size() < 2) return {};
    // The pattern counts in pen widths; a cosmetic pen's width is in device pixels.
    double unit = pen.widthF() / (pen.isCosmetic() ? device_pen_scale(&painter) : 1.0);
    if (unit <= 0) unit = 1.0;
    std::vector<double> pattern;
    // A cosmetic pen 3 wide at a device scale of 2 has a unit of 1.5, so a pattern of 4, 2 becomes
    // 6, 3.
    for (qreal length : pen.dashPattern()) pattern.push_back(double(length) * unit);
    if (pattern.empty() || pattern.size() % 2 != 0) return {};
    std::vector<LinePoint> points(std::size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) points[std::size_t(i)] = {lines[i].x(), lines[i].y()};
    const std::optional<std::vector<LinePoint>> dashes = dash_dense_line(points, pattern);
    if (!dashes) return {};
    QVector<QPointF> out(qsizetype(dashes->size()));
    for (std::size_t i = 0; i < dashes->size(); ++i) out[qsizetype(i)] = QPointF((*dashes)[i].key, (*dashes)[i].value);
    return out;
}

} // namespace veltaro::ui
