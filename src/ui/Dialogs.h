#pragma once
// Every file dialog and message box of the window goes through this interface,
// so that tests can answer them. QtDialogs is the real one.
#include <QString>
#include <optional>
#include <vector>

#include "ui/ChannelDialog.h"
#include "ui/ImportSettingsDialog.h"
#include "ui/RunAlignmentDialog.h"
#include "ui/chart/AxisRangeDialog.h"

class QWidget;

namespace veltaro::ui {

struct FileFilter {
    QString label;
    QString patterns; // blank-separated, e.g. "*.csv *.txt"
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The file dialogs start in `folder` (the working directory when empty).
    // An empty result means the user cancelled.
    virtual QString open_file(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters,
                              const QString& folder) = 0;
    virtual QString save_file(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters,
                              const QString& default_suffix, const QString& initial_name, const QString& folder) = 0;
    virtual void info(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
    // The channel dialog (ChannelDialog); none when the user cancelled.
    virtual std::optional<ChannelDefinition> edit_channel(QWidget* parent, const ChannelDialogSetup& setup,
                                                          const Translator& t) = 0;
    // The error box of a failed read that offers the import settings beside
    // OK: true when the user chose `settings_button` (its text).
    virtual bool error_offering_settings(QWidget* parent, const QString& title, const QString& text,
                                         const QString& settings_button) = 0;
    // The import settings dialog (ImportSettingsDialog); none when the user cancelled.
    virtual std::optional<ImportSettings> import_settings(QWidget* parent, const ImportSettingsOffer& offer,
                                                          const Translator& t) = 0;
    // The alignment dialog of a comparison run (RunAlignmentDialog); none when the user cancelled.
    virtual std::optional<RunAlignment> align_run(QWidget* parent, const RunAlignmentSetup& setup,
                                                  const Translator& t) = 0;
    // The range dialog of a chart axis (AxisRangeDialog); none when the user cancelled.
    virtual std::optional<AxisRangeChoice> axis_range(QWidget* parent, const AxisRangeOffer& offer,
                                                      const Translator& t) = 0;
};

class QtDialogs : public Dialogs {
public:
    QString open_file(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters,
                      const QString& folder) override;
    QString save_file(QWidget* parent, const QString& title, const std::vector<FileFilter>& filters,
                      const QString& default_suffix, const QString& initial_name, const QString& folder) override;
    void info(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<ChannelDefinition> edit_channel(QWidget* parent, const ChannelDialogSetup& setup,
                                                  const Translator& t) override;
    bool error_offering_settings(QWidget* parent, const QString& title, const QString& text,
                                 const QString& settings_button) override;
    std::optional<ImportSettings> import_settings(QWidget* parent, const ImportSettingsOffer& offer,
                                                  const Translator& t) override;
    std::optional<RunAlignment> align_run(QWidget* parent, const RunAlignmentSetup& setup,
                                          const Translator& t) override;
    std::optional<AxisRangeChoice> axis_range(QWidget* parent, const AxisRangeOffer& offer,
                                              const Translator& t) override;
};

} // namespace veltaro::ui
