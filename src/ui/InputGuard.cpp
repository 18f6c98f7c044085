#include "ui/InputGuard.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace veltaro::ui {

namespace {

bool is_user_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

InputGuard::InputGuard(QWidget* window) : QObject(window), window_(window) {}

InputGuard::~InputGuard() { set_active(false); }

void InputGuard::let_through(QObject* object) { let_through_.emplace_back(object); }

void InputGuard::set_active(bool active) {
    if (active == active_) return;
    active_ = active;
    // On the application, so that the guard sees each event before the
    // widget's own filters (a scroll area's viewport, the file drop router) do.
    if (active) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool InputGuard::is_let_through(QObject* watched) const {
    for (const QPointer<QObject>& allowed : let_through_) {
        if (!allowed) continue;
        if (watched == allowed) return true;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* allowed_widget = qobject_cast<QWidget*>(allowed.data());
        if (widget && allowed_widget && allowed_widget->isAncestorOf(widget)) return true;
    }
    return false;
}

bool InputGuard::belongs_to_window(QObject* watched) const {
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == window_;
    // Shortcuts go to their action, which the window owns. The window's QWindow
    // is let be: it hands each event on to the widget under the pointer or with
    // the focus, where the guard decides.
    if (auto* action = qobject_cast<QAction*>(watched)) return action->parent() == window_;
    return false;
}

bool InputGuard::eventFilter(QObject* watched, QEvent* event) {
    const bool dropped = active_ && is_user_input(event->type()) && belongs_to_window(watched) &&
                         !is_let_through(watched);
    return dropped;
}

} // namespace veltaro::ui
