#pragma once
// The OK and Cancel row a dialog ends with.
#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace veltaro::ui {

struct OkCancelButtons {
    QDialogButtonBox* box = nullptr;  // owned by the dialog; the caller places it
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Makes the row in `dialog`: Cancel rejects it; OK accepts it, or runs `on_ok`
// instead when given (a dialog that checks once more before it accepts).
OkCancelButtons make_ok_cancel_buttons(QDialog* dialog, std::function<void()> on_ok = {});

} // namespace veltaro::ui
