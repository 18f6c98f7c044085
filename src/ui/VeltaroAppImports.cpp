// The history: reloading an import and deleting one.
#include <QTabWidget>
#include <cstdio>

#include "core/history/DataRepository.h"
#include "ui/VeltaroApp.h"
#include "ui/imports/ImportsTab.h"

namespace veltaro::ui {

void VeltaroApp::_build_imports_tab() {
    imports_tab = new ImportsTab(notebook);
    notebook->addTab(imports_tab, QString());
    connect(imports_tab, &ImportsTab::load_requested, this, [this] { load_selected_import(); });
    connect(imports_tab, &ImportsTab::compare_requested, this, [this] { load_selected_import_for_compare(); });
    connect(imports_tab, &ImportsTab::delete_requested, this, [this] { delete_selected_import(); });
}

void VeltaroApp::_refresh_import_history() {
    if (imports_tab) imports_tab->show_imports(load_.repository().recent_imports());
}

void VeltaroApp::load_selected_import() {
    if (jobs_->must_wait([this] { load_selected_import(); })) return;
    std::optional<ImportsTab::SelectedImport> selected = imports_tab->selected_import();
    if (!selected) {
        dialogs_->info(this, qtr("notice"), qtr("msg_select_import"));
        return;
    }
    _load_import(selected->table.toStdString());
}

void VeltaroApp::_load_import(const std::string& table) {
    LoadRequest request{"", false, true, "status_import_failed", {}};
    request.history_table = table;
    _read_in_background(JobText{"status_loading_import", {{"dataset", table}}},
                        load_.read_import_work(table, _y_list_state()), std::move(request));
}

void VeltaroApp::delete_selected_import() {
    if (jobs_->must_wait([this] { delete_selected_import(); })) return;
    std::optional<ImportsTab::SelectedImport> selected = imports_tab->selected_import();
    if (!selected) {
        dialogs_->info(this, qtr("notice"), qtr("msg_select_import"));
        return;
    }
    QString question = qtr("confirm_delete_import", {{"file", selected->file.toStdString()},
                                                     {"dataset", selected->table.toStdString()}});
    if (!dialogs_->ask_yes_no(this, qtr("confirm_delete_import_title"), question)) return;
    std::string table;
    try {
        table = load_.repository().delete_import(selected->id);
        _refresh_import_history();
    } catch (const std::exception& e) {
        _report_failure(e, "status_import_delete_failed");
        return;
    }
    _reclaim_history_space();
    set_status(tr("status_import_deleted", {{"dataset", table}}));
}

void VeltaroApp::_reclaim_history_space() {
    // The delete has committed by now: whatever happens here, no import is lost.
    try {
        DataRepository& history = load_.repository();
        if (!history.space_worth_reclaiming()) return;
        set_status(qtr("status_reclaiming_space"));
        history.reclaim_space();
    } catch (const std::exception& e) {
        // The file keeps its free pages, which later imports fill; the next
        // delete tries again. Nothing the user stored is touched, so no box.
        std::fprintf(stderr, "veltaro: the history could not be made smaller: %s\n", e.what());
    }
}

} // namespace veltaro::ui
