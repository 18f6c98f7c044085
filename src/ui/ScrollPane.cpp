/*
 * Wraps one widget in a frameless scroll area that stretches it to the viewport, and derives the
 * pane's preferred size from the widget's minimum.
 */
#include "ui/ScrollPane.h"

#include <QScrollBar>
#include <QStyle>

namespace veltaro::ui {

ScrollPane::ScrollPane(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(content);
}

QSize ScrollPane::sizeHint() const {
    // Asked while setWidget is still placing the content.
    if (!widget()) return QScrollArea::sizeHint();
    QSize content = widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
    int scrollbar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A 300 x 900 minimum with a 14 pixel scrollbar and no frame gives 314 x 900.
    return QSize(content.width() + scrollbar + 2 * frameWidth(), content.height() + 2 * frameWidth());
}

} // namespace veltaro::ui
