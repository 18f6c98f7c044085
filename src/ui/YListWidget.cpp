/*
 * Turns mouse and key input on a list of entries into toggled selections or signals. Left clicks
 * go on to Qt's multi-selection, while right presses and left double clicks are only reported by
 * position, and nearest_row can turn such a position's y into a row. Selections set by the program
 * take a separate path that keeps the list's signals quiet, so that listeners hear only of the
 * user's changes. A delegate removes the focus and hover looks when entries are painted.
 */
#include "ui/YListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace veltaro::ui {

namespace {

// Paints an entry as selected or not, never with the focus frame or the
// pointer's hover fill of the style.
class SelectionOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills in the state flags, so they can be removed only after its call.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    }
};

} // namespace

YListWidget::YListWidget(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new SelectionOnlyDelegate(this));
    // In this mode a plain click toggles one entry and leaves the others as they are.
    setSelectionMode(QAbstractItemView::MultiSelection);
    // Room for about 14 lines of text in the current font.
    setMinimumHeight(fontMetrics().height() * 14);
    // The list takes the focus by a click, not by Tab; Space works only once it has the focus.
    setFocusPolicy(Qt::ClickFocus);
    setViewportMargins(0, 0, 0, 0);
    setContentsMargins(8, 6, 6, 6);
}

// A direct hit wins. Otherwise the entry with the smallest vertical distance is taken, and on a
// tie the upper one. With entries at 0 to 19 and 20 to 39, y = 50 is 31 and 11 away, so row 1 is
// returned.
std::optional<int> YListWidget::nearest_row(int y) const {
    if (count() == 0) return std::nullopt;
    QListWidgetItem* hit = itemAt(QPoint(4, y));
    if (hit) return row(hit);
    int best = 0;
    int best_dist = INT_MAX;
    for (int i = 0; i < count(); ++i) {
        QRect r = visualItemRect(item(i));
        // Entries without a visible area have no usable position. If all are skipped, the result
        // is row 0.
        if (r.isEmpty()) continue;
        int d = y < r.top() ? r.top() - y : (y > r.bottom() ? y - r.bottom() : 0);
        if (d < best_dist) { best_dist = d; best = i; }
    }
    return best;
}

void YListWidget::set_selected_rows(const std::vector<int>& rows) {
    // Holds back the list's own signals until the function returns; the selection model is a
    // separate object, so the view still follows the change.
    QSignalBlocker block(this);
    clearSelection();
    // Rows outside the list are skipped, and a row given twice is simply selected again.
    for (int r : rows)
        if (r >= 0 && r < count()) item(r)->setSelected(true);
}

void YListWidget::mousePressEvent(QMouseEvent* event) {
    // Returning before the base class keeps a right press from toggling the entry under it.
    if (event->button() == Qt::RightButton) {
        emit context_menu_requested(event->position().toPoint(), event->globalPosition().toPoint());
        return;
    }
    QListWidget::mousePressEvent(event);
}

void YListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has already passed through mousePressEvent. The base class is
    // left out here, so its own double-click signal is not sent.
    if (event->button() == Qt::LeftButton) {
        emit double_clicked_at(event->position().toPoint());
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void YListWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // Without a current entry nothing is toggled, but the key still counts as handled. Space
        // with a modifier goes to the base class.
        if (QListWidgetItem* current = currentItem()) current->setSelected(!current->isSelected());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace veltaro::ui
