/*
 * Turns the window's requests for files, messages and settings into modal Qt dialogs and plain
 * return values. The dialogs built here live on the stack of one call: exec() blocks until the
 * user is done, and the answer is copied out before the dialog goes away. No state is kept between
 * calls. Cancelling comes back as an empty path or as no value, so callers test the result and
 * need no separate flag.
 */
#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace veltaro::ui {

static QString filter_string(const std::vector<FileFilter>& filters) {
    QStringList parts;
    // Both values go into one arg() call, so a "%2" inside a label is not replaced by the
    // patterns.
    for (auto& f : filters) parts << QString("%1 (%2)").arg(f.label, f.patterns);
    return parts.join(";;");
}

QString QtDialogs::open_file(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters,
                             const QString& folder) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter_string(filters));
}

QString QtDialogs::save_file(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters,
                             const QString& default_suffix, const QString& initial_name, const QString& folder) {
    // A dialog object instead of the static getSaveFileName(), which has no parameter for a
    // default suffix.
    QFileDialog dialog(parent, title, folder, filter_string(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Callers may pass ".csv" or "csv"; both set "csv".
    dialog.setDefaultSuffix(default_suffix.startsWith('.') ? default_suffix.mid(1) : default_suffix);
    dialog.selectFile(initial_name);
    // The emptiness test guards first() below, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void QtDialogs::info(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}
void QtDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}
void QtDialogs::error(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, text);
}
bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    // Closing the box without an answer counts as No.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<ChannelDefinition> QtDialogs::edit_channel(QWidget* parent, const ChannelDialogSetup& setup,
                                                         const Translator& t) {
    ChannelDialog dialog(parent, setup, t);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.definition();
}

bool QtDialogs::error_offering_settings(QWidget* parent, const QString& title, const QString& text,
                                        const QString& settings_button) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    // Kept for the comparison after exec(): a custom button has no StandardButton value to test
    // for, so the clicked button is compared by pointer. The box owns the button.
    QPushButton* settings = box.addButton(settings_button, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == settings;
}

std::optional<ImportSettings> QtDialogs::import_settings(QWidget* parent, const ImportSettingsOffer& offer,
                                                         const Translator& t) {
    ImportSettingsDialog dialog(parent, offer, t);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

std::optional<RunAlignment> QtDialogs::align_run(QWidget* parent, const RunAlignmentSetup& setup,
                                                 const Translator& t) {
    RunAlignmentDialog dialog(parent, setup, t);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.alignment();
}

std::optional<AxisRangeChoice> QtDialogs::axis_range(QWidget* parent, const AxisRangeOffer& offer,
                                                     const Translator& t) {
    AxisRangeDialog dialog(parent, offer, t);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace veltaro::ui
