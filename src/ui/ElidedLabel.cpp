/*
 * Paints the label's text shortened to the width it has, and lets a layout squeeze the label to
 * about eight average characters.
 */
#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace veltaro::ui {

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = contentsRect();
    QString shown = fontMetrics().elidedText(text(), mode_, area.width());
    QString tip = shown == text() ? QString() : text();
    // Set only on a change: setToolTip() sends the widget an event, which each repaint would
    // otherwise repeat.
    if (toolTip() != tip) setToolTip(tip);
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace veltaro::ui
