#pragma once
// Dropping files on a window as a file manager does: the drag enters, then
// drops, both through the window's QWindow at the spot of `over`.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "ui/support/AppFixture.h"

namespace veltaro::test {

// True when the window took the drag and the drop. The mime data carry the
// paths as text too, as file managers send them. Settles afterwards unless
// `settle` is false (a window that is busy on purpose would never settle).
inline bool drop_on(QWidget* over, const QList<QUrl>& urls, bool settle = true,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* top = over->window();
    QPoint pos = over->mapTo(top, over->rect().center());
    QMimeData mime;
    mime.setUrls(urls);
    QStringList text;
    for (const QUrl& u : urls) text << (u.isLocalFile() ? u.toLocalFile() : u.toString());
    mime.setText(text.join("\n"));
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &enter);
    QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(top->windowHandle(), &drop);
    if (settle) AppFixture::settle();
    return enter.isAccepted() && drop.isAccepted();
}

inline QUrl file_url(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

} // namespace veltaro::test
