#pragma once
// The dialog that names a derived channel and writes its formula. It checks
// the definition on every keystroke and says what is wrong and where; its OK
// button takes only a valid definition.
#include <QDialog>
#include <functional>

#include "core/channels/ChannelDefinition.h"
#include "core/i18n/Translator.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace veltaro::ui {

// What the dialog starts from and how it checks what the user writes.
struct ChannelDialogSetup {
    ChannelDefinition initial;  // empty for a new channel
    std::function<ChannelCheck(const ChannelDefinition&)> check;
};

class ChannelDialog : public QDialog {
    Q_OBJECT
public:
    ChannelDialog(QWidget* parent, ChannelDialogSetup setup, const Translator& t);
    // What the fields hold now.
    ChannelDefinition definition() const;

    QLineEdit* name_edit = nullptr;
    QLineEdit* expression_edit = nullptr;
    QLabel* message_label = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

private:
    void recheck();
    ChannelDialogSetup setup_;
    QString valid_text_;
};

} // namespace veltaro::ui
