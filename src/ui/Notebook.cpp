#include "ui/Notebook.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace veltaro::ui {

Notebook::Notebook(QWidget* parent) : QTabWidget(parent) {}

bool Notebook::layout_is_current() const {
    const auto* stack = findChild<const QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Corner widgets would take their own places; this window has none.
    if (!stack || cornerWidget(Qt::TopLeftCorner) || cornerWidget(Qt::TopRightCorner)) return false;
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const bool bar_in_place = style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this) == tabBar()->geometry();
    const bool stack_in_place =
        style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this) == stack->geometry();
    return bar_in_place && stack_in_place;
}

bool Notebook::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && isVisible() && layout_is_current()) {
        // What QTabWidget does after its layout, but the repaint.
        updateGeometry();
        return true;
    }
    return QTabWidget::event(event);
}

} // namespace veltaro::ui
