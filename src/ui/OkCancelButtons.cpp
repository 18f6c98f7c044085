/*
 * Builds a dialog's button row and connects it before returning, so the caller only has to place
 * the box.
 */
#include "ui/OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace veltaro::ui {

OkCancelButtons make_ok_cancel_buttons(QDialog* dialog, std::function<void()> on_ok) {
    OkCancelButtons b;
    b.box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    b.ok = b.box->button(QDialogButtonBox::Ok);
    b.cancel = b.box->button(QDialogButtonBox::Cancel);
    // An empty function tests false. With `on_ok` set, OK does not close the dialog; the callback
    // must accept it.
    if (on_ok) QObject::connect(b.box, &QDialogButtonBox::accepted, dialog, std::move(on_ok));
    else QObject::connect(b.box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(b.box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return b;
}

} // namespace veltaro::ui
