#pragma once
// Whether a dialog shows every control whole on the screen the test runs on
// (a laptop's, twice the scale), and its picture kept for a look.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "support/TempDir.h"

namespace veltaro::test {

// What of `d` is not shown whole: a label, field or button narrower or lower
// than it asks to be (a text field: than its least size, as its text scrolls;
// a wrapping label: than its lines at its width) or reaching past the dialog,
// or the dialog (a window) reaching past the screen.
inline QStringList cut_in(const QWidget& d) {
    QStringList cut;
    const QRect screen = d.screen()->availableGeometry();
    if (d.isWindow() && !screen.contains(d.frameGeometry())) cut << QString("the dialog %1x%2").arg(d.width()).arg(d.height());
    for (QWidget* w : d.findChildren<QWidget*>()) {
        // A spin box's own text field is the spin box's business.
        const bool edit = qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                          !qobject_cast<QComboBox*>(w->parentWidget());
        const bool control = edit || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractButton*>(w);
        if (!control || !w->isVisible()) continue;
        const QRect at(w->mapTo(&d, QPoint(0, 0)), w->size());
        QSize wanted = edit ? w->minimumSizeHint() : w->sizeHint();
        // A wrapping text asks for the lines it takes at the width it has.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
            wanted = QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
        if (w->width() < wanted.width() || w->height() < wanted.height() || !d.rect().contains(at))
            cut << QString("%1 \"%2\" %3x%4 of %5x%6")
                       .arg(w->metaObject()->className(), w->objectName())
                       .arg(w->width()).arg(w->height()).arg(wanted.width()).arg(wanted.height());
    }
    return cut;
}

// Adds to `cut` what of the shown dialog `d` is not whole, each line named
// `name` with the screen's size and scale, and keeps its picture under that
// name in VELTARO_SCREENSHOT_DIR, else in `elsewhere`.
inline void check_whole(QWidget& d, const QString& name, const TempDir& elsewhere, QStringList& cut) {
    QApplication::processEvents();
    const QSize screen = d.screen()->size();
    const QString full =
        QString("%1_%2x%3_scale_%4").arg(name).arg(screen.width()).arg(screen.height()).arg(d.devicePixelRatioF());
    for (const QString& what : cut_in(d)) cut << full + ": " + what;
    const QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(elsewhere.path().string()));
    QDir().mkpath(dir);
    QVERIFY(d.grab().save(dir + "/" + full + ".png"));
}

} // namespace veltaro::test
