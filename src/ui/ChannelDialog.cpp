/*
 * Lets the user edit a channel's name and expression, and closes with OK only on a definition that
 * the check in the setup passes. Each change of either field runs recheck(), which builds a
 * definition from the two texts, hands it to the check and shows the outcome in the OK button, the
 * message and its colour. Pressing OK runs the check once more before accept().
 */
#include "ui/ChannelDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/OkCancelButtons.h"

namespace veltaro::ui {

ChannelDialog::ChannelDialog(QWidget* parent, ChannelDialogSetup setup, const Translator& t)
    : QDialog(parent), setup_(std::move(setup)), valid_text_(QString::fromStdString(t.tr("channel_dialog_valid"))) {
    auto q = [&t](const char* key) { return QString::fromStdString(t.tr(key)); };
    setWindowTitle(q("channel_dialog_title"));
    setObjectName("channel_dialog");
    name_edit = new QLineEdit(QString::fromStdString(setup_.initial.name), this);
    name_edit->setObjectName("channel_name_edit");
    expression_edit = new QLineEdit(QString::fromStdString(setup_.initial.expression), this);
    expression_edit->setObjectName("channel_expression_edit");
    expression_edit->setMinimumWidth(expression_edit->fontMetrics().averageCharWidth() * 60);
    auto* hint = new QLabel(q("channel_dialog_hint"), this);
    hint->setWordWrap(true);
    message_label = new QLabel(this);
    message_label->setObjectName("channel_message_label");
    message_label->setWordWrap(true);
    // Enter in a field presses OK even while it is disabled: check again.
    const OkCancelButtons buttons = make_ok_cancel_buttons(this, [this] {
        if (setup_.check(definition()).valid) accept();
    });
    ok_button = buttons.ok;
    cancel_button = buttons.cancel;

    auto* form = new QFormLayout();
    form->addRow(q("channel_dialog_name"), name_edit);
    form->addRow(q("channel_dialog_expression"), expression_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(message_label);
    layout->addWidget(buttons.box);

    connect(name_edit, &QLineEdit::textChanged, this, &ChannelDialog::recheck);
    connect(expression_edit, &QLineEdit::textChanged, this, &ChannelDialog::recheck);
    (setup_.initial.name.empty() ? name_edit : expression_edit)->setFocus();
    // The initial texts were set before the signals were connected, so the first check is made by
    // hand. It needs the button and the message label to exist already, and setup_.check to hold a
    // callable.
    recheck();
}

ChannelDefinition ChannelDialog::definition() const {
    return {name_edit->text().toStdString(), expression_edit->text().toStdString()};
}

void ChannelDialog::recheck() {
    const ChannelCheck check = setup_.check(definition());
    ok_button->setEnabled(check.valid);
    // The check's own message shows only for an invalid definition. The text for a valid one was
    // translated in the constructor, because the translator is not kept.
    message_label->setText(check.valid ? valid_text_ : QString::fromStdString(check.message));
    message_label->setStyleSheet(check.valid ? "color: #2e7d32;" : "color: #c62828;");
}

} // namespace veltaro::ui
