// The import settings: the dialog for the current file or for one that failed
// to load, and the read of what the user chose there.
#include <filesystem>

#include <QTimer>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "ui/FailureText.h"
#include "ui/TopBar.h"
#include "ui/VeltaroApp.h"

namespace veltaro::ui {

namespace {

std::string file_name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

bool VeltaroApp::_import_settings_apply(const std::string& path, bool from_history) {
    const DataFileLoader::FileKind kind = DataFileLoader::kind_of(path);
    const bool readable_otherwise = kind == DataFileLoader::FileKind::Csv || kind == DataFileLoader::FileKind::Workbook;
    return !path.empty() && !from_history && readable_otherwise;
}

void VeltaroApp::open_import_settings() {
    if (jobs_->must_wait([this] { open_import_settings(); })) return;
    if (!load_.has_data() || !_import_settings_apply(load_.path(), load_.from_history())) return;
    const FileMeta& meta = load_.meta();
    ImportSettingsOffer offer;
    offer.file_name = file_name_of(load_.path());
    offer.kind = DataFileLoader::kind_of(load_.path());
    offer.current = read_settings_of(meta);
    offer.detected = true;
    if (auto sheets = meta.find("workbook_sheets"); sheets != meta.end())
        if (auto* names = std::get_if<std::vector<std::string>>(&sheets->second)) offer.sheets = *names;
    _ask_import_settings(load_.path(), offer);
}

void VeltaroApp::_ask_import_settings(const std::string& path, const ImportSettingsOffer& offer) {
    std::optional<ImportSettings> chosen = dialogs_->import_settings(this, offer, translator_);
    if (!chosen) return;
    load_native_path(path, {}, *chosen);
}

void VeltaroApp::_report_load_failure(const std::exception& failure, const LoadRequest& request) {
    if (!_import_settings_apply(request.path, request.from_history)) {
        _report_failure(failure, request.failure_status);
        return;
    }
    const bool settings_chosen = dialogs_->error_offering_settings(
        this, qtr("error"), failure_text(failure, translator_), qtr("import_settings_button"));
    set_status(qtr(request.failure_status));
    if (!settings_chosen) return;
    ImportSettingsOffer offer;
    offer.file_name = file_name_of(request.path);
    offer.kind = DataFileLoader::kind_of(request.path);
    // No read found anything: the dialog starts from what this one asked for.
    offer.current = request.settings;
    try {
        offer.sheets = DataFileLoader::sheet_names(request.path, translator_);
    } catch (const VeltaroError&) {
        // A workbook that cannot be opened has no sheets to offer: its sheet stays automatic.
    }
    // The failed read has ended by now; the next one starts after this step.
    QTimer::singleShot(0, this, [this, path = request.path, offer] { _ask_import_settings(path, offer); });
}

} // namespace veltaro::ui
