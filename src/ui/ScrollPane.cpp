/*
 * Derives the pane's size hints from its content's minimum, taking the larger of the minimum size
 * and the minimum size hint, plus the scrollbar's room.
 */
#include "ui/ScrollPane.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace veltaro::ui {

ScrollPane::ScrollPane(QWidget* content, QWidget* parent, Sideways sideways)
    : QScrollArea(parent), sideways_(sideways) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(sideways == Sideways::Never ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(content);
}

int ScrollPane::scrollbar_room() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
}

QSize ScrollPane::sizeHint() const {
    // Asked while setWidget is still placing the content.
    if (!widget()) return QScrollArea::sizeHint();
    QSize content = widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
    int width = content.width() + scrollbar_room();
    // Preferring 420 in a window 1000 wide gives a share of 400, which beats content 300 wide; in
    // a window 600 wide the share is 240 and the content's 300 wins.
    if (preferred_width_ > 0) {
        const int share = window() ? window()->width() * 2 / 5 : preferred_width_;
        width = std::max(width, std::min(preferred_width_, share) + scrollbar_room());
    }
    return QSize(width, content.height() + 2 * frameWidth());
}

QSize ScrollPane::minimumSizeHint() const {
    QSize least = QScrollArea::minimumSizeHint();
    // Only the width is raised; the height stays QScrollArea's, so the pane can still shrink and
    // scroll vertically.
    if (sideways_ != Sideways::Never || !widget()) return least;
    const int content = widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).width();
    return QSize(content + scrollbar_room(), least.height());
}

} // namespace veltaro::ui
