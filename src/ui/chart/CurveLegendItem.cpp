#include "ui/chart/CurveLegendItem.h"

namespace veltaro::ui {

namespace {
constexpr double LEGEND_LINE_WIDTH = 2.5;
}

CurveLegendItem::CurveLegendItem(QCPLegend* legend, QCPAbstractPlottable* curve)
    : QCPPlottableLegendItem(legend, curve) {}

void CurveLegendItem::draw(QCPPainter* painter) {
    if (!plottable()) return;
    painter->save();
    painter->setOpacity(alpha_);
    painter->setFont(getFont());
    painter->setPen(QPen(getTextColor()));
    QSize icon = mParentLegend->iconSize();
    QRect text_rect = painter->fontMetrics().boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, plottable()->name());
    int text_height = qMax(text_rect.height(), icon.height());
    painter->drawText(mRect.x() + icon.width() + mParentLegend->iconTextPadding(), mRect.y(), text_rect.width(),
                      text_height, Qt::TextDontClip, plottable()->name());
    QPen pen = curve()->pen();
    pen.setWidthF(LEGEND_LINE_WIDTH);
    pen.setCosmetic(true);
    painter->setPen(pen);
    int y = mRect.y() + icon.height() / 2;
    painter->drawLine(QLineF(mRect.x() + 1, y, mRect.x() + icon.width() - 1, y));
    painter->restore();
}

} // namespace veltaro::ui
