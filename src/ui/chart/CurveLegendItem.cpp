/*
 * Draws one legend entry by hand, name first and then a line sample in the curve's colour, all
 * under one opacity so that text and line fade together.
 */
#include "ui/chart/CurveLegendItem.h"

#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

namespace {
constexpr double LEGEND_LINE_WIDTH = 2.5;
}

CurveLegendItem::CurveLegendItem(QCPLegend* legend, QCPAbstractPlottable* curve)
    : QCPPlottableLegendItem(legend, curve) {}

QSize CurveLegendItem::minimumOuterSizeHint() const {
    QSize size = QCPPlottableLegendItem::minimumOuterSizeHint();
    // The font's height leaves out the row of the baseline itself, and the
    // entry is clipped to its rectangle: an underscore there would vanish.
    QFontMetrics metrics(getFont());
    const int full_height = metrics.ascent() + metrics.descent() + 1 + mMargins.top() + mMargins.bottom();
    // The base class's hint may be taller, for example through the icon, so the larger height
    // wins.
    size.setHeight(qMax(size.height(), full_height));
    return size;
}

void CurveLegendItem::draw(QCPPainter* painter) {
    if (!plottable()) return;
    painter->save();
    painter->setOpacity(alpha_);
    painter->setFont(getFont());
    painter->setPen(QPen(getTextColor()));
    QSize icon = mParentLegend->iconSize();
    QRect text_rect = painter->fontMetrics().boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, plottable()->name());
    painter->drawText(mRect.x() + icon.width() + mParentLegend->iconTextPadding(), mRect.y(), text_rect.width(),
                      mRect.height(), Qt::TextDontClip, plottable()->name());
    // This is a copy, so the wider sample leaves the curve's own pen as it was.
    QPen pen = curve()->pen();
    pen.setWidthF(LEGEND_LINE_WIDTH);
    painter->setPen(device_pen(pen, painter));
    int y = mRect.y() + icon.height() / 2;
    // The sample stops one pixel short of the icon at both ends: an icon 32 wide gives a line from
    // 1 to 31.
    painter->drawLine(QLineF(mRect.x() + 1, y, mRect.x() + icon.width() - 1, y));
    painter->restore();
}

} // namespace veltaro::ui
