#pragma once
// Dialogs for tests: answers come from prepared queues, every shown box is recorded.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "ui/Dialogs.h"

namespace veltaro::test {

class ScriptedDialogs : public ui::Dialogs {
public:
    struct Shown {
        QString kind; // "info", "warning", "error", "question", "open", "save"
        QString title;
        QString text;
    };
    std::deque<QString> open_answers;  // empty queue: cancel
    std::deque<QString> save_answers;
    std::deque<bool> yes_no_answers;   // empty queue: no
    // What the user does in each channel dialog, in turn: typing and clicking
    // in the real dialog, shown for the purpose. Empty queue: cancel.
    std::deque<std::function<void(ui::ChannelDialog&)>> channel_scripts;
    // Whether the user presses the import settings button of a failed read's
    // error box, in turn. Empty queue: OK.
    std::deque<bool> settings_button_answers;
    // What the user does in each import settings dialog, in turn, as above.
    std::deque<std::function<void(ui::ImportSettingsDialog&)>> import_settings_scripts;
    // What the user does in each run alignment dialog, in turn, as above.
    std::deque<std::function<void(ui::RunAlignmentDialog&)>> align_scripts;
    // What the user does in each axis range dialog, in turn, as above.
    std::deque<std::function<void(ui::AxisRangeDialog&)>> axis_range_scripts;
    // What the last axis range dialog offered.
    std::optional<ui::AxisRangeOffer> last_axis_offer;
    // The settings buttons of the error boxes that offered one, in turn.
    std::vector<QString> error_buttons;
    // What the last import settings dialog offered.
    std::optional<ui::ImportSettingsOffer> last_import_offer;
    std::vector<Shown> shown;
    // The save dialog's proposals, as the user would see them.
    QString last_save_initial_name, last_save_default_suffix;
    std::vector<ui::FileFilter> last_filters;
    // The folder the last file dialog started in.
    QString last_folder;

    QString open_file(QWidget*, const QString& title, const std::vector<ui::FileFilter>& filters,
                      const QString& folder) override;
    QString save_file(QWidget*, const QString& title, const std::vector<ui::FileFilter>& filters,
                      const QString& default_suffix, const QString& initial_name, const QString& folder) override;
    void info(QWidget*, const QString& title, const QString& text) override;
    void warning(QWidget*, const QString& title, const QString& text) override;
    void error(QWidget*, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget*, const QString& title, const QString& text) override;
    // Shows the real dialog and runs the next script on it; what it accepted, if anything.
    std::optional<ChannelDefinition> edit_channel(QWidget* parent, const ui::ChannelDialogSetup& setup,
                                                  const Translator& t) override;
    // Recorded as an "error" box; the button's text goes to error_buttons.
    bool error_offering_settings(QWidget*, const QString& title, const QString& text,
                                 const QString& settings_button) override;
    std::optional<ImportSettings> import_settings(QWidget* parent, const ui::ImportSettingsOffer& offer,
                                                  const Translator& t) override;
    // Shows the real dialog and runs the next align script on it.
    std::optional<RunAlignment> align_run(QWidget* parent, const ui::RunAlignmentSetup& setup,
                                          const Translator& t) override;
    std::optional<ui::AxisRangeChoice> axis_range(QWidget* parent, const ui::AxisRangeOffer& offer,
                                                  const Translator& t) override;

    // Boxes of one kind shown so far.
    std::vector<Shown> of_kind(const QString& kind) const;
};

} // namespace veltaro::test
