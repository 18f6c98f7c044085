// The choice of a workbook's sheet: the sheets of the current file offered in
// the controls, and the load of the one the user picks.
#include "ui/ControlsPanel.h"
#include "ui/VeltaroApp.h"

namespace veltaro::ui {

void VeltaroApp::_show_sheet_choice() {
    // A stored import is one sheet already; its file need not be there any more.
    const FileMeta& meta = load_.meta();
    auto sheets = meta.find("workbook_sheets");
    const bool workbook = !load_.from_history() && sheets != meta.end() &&
                          std::holds_alternative<std::vector<std::string>>(sheets->second);
    if (!workbook) {
        controls->show_sheets({}, {});
        return;
    }
    controls->show_sheets(std::get<std::vector<std::string>>(sheets->second), meta_text(meta, "sheet_name"));
}

void VeltaroApp::load_sheet(const std::string& sheet) {
    if (!load_.has_data()) return;
    if (jobs_->must_wait([this, sheet] { load_sheet(sheet); })) return;
    const std::string& path = load_.path();
    LoadRequest request{path, true, false, "status_load_failed", {}};
    request.sheet_switch = true;
    // The other options the user chose for the file hold for its other sheets too.
    request.settings = user_settings_of(load_.meta());
    request.settings.sheet.choose(sheet);
    LoadFlow::ReadWork work = load_.read_file_work(path, _y_list_state(), request.settings, _chart_area());
    _read_in_background(_reading_text(path), std::move(work), std::move(request));
}

} // namespace veltaro::ui
