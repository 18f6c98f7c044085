/*
 * Stands in for the user at dialogs: each call first records itself in `shown`, then takes its
 * reply from the front of its own queue. Plain questions and file dialogs return a prepared value
 * at once. Dialogs with contents are built and shown for real, and a prepared script works on them
 * before their result is read. A test must fill the queues before the action that opens the
 * dialog, in the order the dialogs will come. A queue that has run out means cancel or no, so an
 * unexpected dialog doesn't block the test but still shows up in `shown`.
 */
#include "ui/support/ScriptedDialogs.h"

#include <QTest>

namespace veltaro::test {

QString ScriptedDialogs::open_file(QWidget*, const QString& title, const std::vector<ui::FileFilter>& filters,
                                   const QString& folder) {
    shown.push_back({"open", title, {}});
    // Kept before the queue is looked at, so a test can check the folder and filters of a
    // cancelled dialog too.
    last_folder = folder;
    last_filters = filters;
    if (open_answers.empty()) return {};
    // Copied out, since pop_front() destroys the element that front() refers to.
    QString p = open_answers.front();
    open_answers.pop_front();
    return p;
}

QString ScriptedDialogs::save_file(QWidget*, const QString& title, const std::vector<ui::FileFilter>& filters,
                                   const QString& default_suffix, const QString& initial_name,
                                   const QString& folder) {
    // The proposed name goes in as the box's text; an open dialog leaves that empty.
    shown.push_back({"save", title, initial_name});
    last_folder = folder;
    last_filters = filters;
    last_save_default_suffix = default_suffix;
    last_save_initial_name = initial_name;
    if (save_answers.empty()) return {};
    QString p = save_answers.front();
    save_answers.pop_front();
    return p;
}

void ScriptedDialogs::info(QWidget*, const QString& title, const QString& text) { shown.push_back({"info", title, text}); }
void ScriptedDialogs::warning(QWidget*, const QString& title, const QString& text) { shown.push_back({"warning", title, text}); }
void ScriptedDialogs::error(QWidget*, const QString& title, const QString& text) { shown.push_back({"error", title, text}); }

bool ScriptedDialogs::ask_yes_no(QWidget*, const QString& title, const QString& text) {
    shown.push_back({"question", title, text});
    if (yes_no_answers.empty()) return false;
    bool a = yes_no_answers.front();
    yes_no_answers.pop_front();
    return a;
}

// Matches the kind exactly and returns copies in the order shown, so later boxes don't change a
// list already taken.
std::vector<ScriptedDialogs::Shown> ScriptedDialogs::of_kind(const QString& kind) const {
    std::vector<Shown> out;
    for (auto& s : shown)
        if (s.kind == kind) out.push_back(s);
    return out;
}

std::optional<ChannelDefinition> ScriptedDialogs::edit_channel(QWidget* parent, const ui::ChannelDialogSetup& setup,
                                                               const Translator& t) {
    shown.push_back({"channel", QString::fromStdString(setup.initial.name),
                     QString::fromStdString(setup.initial.expression)});
    if (channel_scripts.empty()) return std::nullopt;
    // Taken off the queue before it runs, so if the script itself leads to another channel dialog,
    // that one gets the next script.
    auto script = std::move(channel_scripts.front());
    channel_scripts.pop_front();
    ui::ChannelDialog dialog(parent, setup, t);
    dialog.show();
    // A timeout only warns; the script still runs on the dialog.
    if (!QTest::qWaitForWindowExposed(&dialog)) qWarning("the channel dialog did not show");
    script(dialog);
    // show() doesn't wait for an answer as exec() would, so the script has to accept the dialog
    // before it returns. One left open or rejected counts as cancelled.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.definition();
}

bool ScriptedDialogs::error_offering_settings(QWidget*, const QString& title, const QString& text,
                                              const QString& settings_button) {
    shown.push_back({"error", title, text});
    // Only these boxes add a button, so indexes differ from of_kind("error"): after one error()
    // and then one call here, that list has two boxes, and error_buttons[0] belongs to the second.
    error_buttons.push_back(settings_button);
    if (settings_button_answers.empty()) return false;
    bool pressed = settings_button_answers.front();
    settings_button_answers.pop_front();
    return pressed;
}

std::optional<ImportSettings> ScriptedDialogs::import_settings(QWidget* parent, const ui::ImportSettingsOffer& offer,
                                                               const Translator& t) {
    shown.push_back({"import settings", QString::fromStdString(offer.file_name), {}});
    // A copy, so the test can read the offer after the caller's own is gone, even with no script
    // queued.
    last_import_offer = offer;
    if (import_settings_scripts.empty()) return std::nullopt;
    auto script = std::move(import_settings_scripts.front());
    import_settings_scripts.pop_front();
    ui::ImportSettingsDialog dialog(parent, offer, t);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) qWarning("the import settings dialog did not show");
    script(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.settings();
}

std::optional<RunAlignment> ScriptedDialogs::align_run(QWidget* parent, const ui::RunAlignmentSetup& setup,
                                                       const Translator& t) {
    shown.push_back({"align", QString::fromStdString(setup.run_label), {}});
    if (align_scripts.empty()) return std::nullopt;
    auto script = std::move(align_scripts.front());
    align_scripts.pop_front();
    ui::RunAlignmentDialog dialog(parent, setup, t);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) qWarning("the alignment dialog did not show");
    script(dialog);
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    // Read while the dialog still exists; it is a local and goes when this returns.
    return dialog.alignment();
}

std::optional<ui::AxisRangeChoice> ScriptedDialogs::axis_range(QWidget* parent, const ui::AxisRangeOffer& offer,
                                                               const Translator& t) {
    shown.push_back({"axis range", offer.axis_name, {}});
    last_axis_offer = offer;
    if (axis_range_scripts.empty()) return std::nullopt;
    auto script = std::move(axis_range_scripts.front());
    axis_range_scripts.pop_front();
    ui::AxisRangeDialog dialog(parent, offer, t);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) qWarning("the axis range dialog did not show");
    script(dialog);
    // As with the other scripted dialogs, only an accepted one yields a value.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace veltaro::test
