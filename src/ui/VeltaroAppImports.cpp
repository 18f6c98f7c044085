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

// Does nothing until the imports tab exists. The list is read from the repository on each call, so
// it shows the stored state and not a copy kept here.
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
                        load_.read_import_work(table, _y_list_state(), _chart_area()), std::move(request));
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
    _reclaim_history_space(qtr("status_import_deleted", {{"dataset", table}}));
}

namespace {
void report_unreclaimed_space(const std::exception& e) {
    // The file keeps its free pages, which later imports fill; the next
    // delete tries again. Nothing the user stored is touched, so no box.
    std::fprintf(stderr, "veltaro: the history could not be made smaller: %s\n", e.what());
}
} // namespace

void VeltaroApp::_reclaim_history_space(const QString& final_status) {
    // The delete has committed by now: whatever happens here, no import is lost.
    bool worth = false;
    try {
        worth = load_.repository().space_worth_reclaiming();
    } catch (const std::exception& e) {
        report_unreclaimed_space(e);
    }
    if (!worth) {
        set_status(final_status);
        return;
    }
    // Rewriting the file can take as long as storing all it holds: a job like
    // a store, which leaves the window usable and lets new work wait for it.
    jobs_->store(
        JobText{"status_reclaiming_space", {}}, [work = load_.reclaim_work()](const JobRunner::Report&) { work(); },
        [this, final_status](std::exception_ptr failure) {
            try {
                if (failure) std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                report_unreclaimed_space(e);
            }
            set_status(final_status);
        });
}

} // namespace veltaro::ui
