// Comparison runs: other files read beside the current one and drawn into its
// chart. The chart's owner holds and draws them; the window reads them on the
// worker, stores a file read from disk in the history, asks how to align.
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/chart/Run.h"
#include "ui/Dialogs.h"
#include "ui/FailureText.h"
#include "ui/TopBar.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/imports/ImportsTab.h"

namespace veltaro::ui {

// Brings other files into the current chart as comparison runs. A file dialog, a given path or the
// selected history entry leads to the same background read, whose completion adds the run to the
// chart; a file from disk is then stored by a second job. The three ways in first offer must_wait
// a callback that repeats the request, and need current data before they read. Aligning a run
// works on the chart directly, and the status texts share one helper that appends the state of the
// runs.
void VeltaroApp::compare_with_file() {
    if (jobs_->must_wait([this] { compare_with_file(); })) return;
    if (!load_.has_data()) {
        dialogs_->info(this, qtr("notice"), qtr("compare_needs_file"));
        return;
    }
    std::vector<FileFilter> filters = {
        {qtr("ft_all_supported"), "*.csv *.xlsx *.xlsm *.xls *.xltx *.xltm *.log *.log.txt *.txt"},
        {qtr("ft_all_files"), "*.*"},
    };
    QString path = dialogs_->open_file(this, qtr("compare_dialog_title"), filters, last_folder_);
    if (path.isEmpty()) return;
    _remember_folder(path);
    load_compare_path(QFile::encodeName(path).toStdString());
}

void VeltaroApp::load_compare_path(const std::string& path) {
    // The callback holds its own copy of the path, since the caller's string may be gone when it
    // runs.
    if (jobs_->must_wait([this, path] { load_compare_path(path); })) return;
    if (!load_.has_data()) {
        dialogs_->info(this, qtr("notice"), qtr("compare_needs_file"));
        return;
    }
    _read_run_in_background(path, false);
}

void VeltaroApp::load_selected_import_for_compare() {
    // The selection is read only after this check, so a repeated request takes the entry selected
    // at that time.
    if (jobs_->must_wait([this] { load_selected_import_for_compare(); })) return;
    std::optional<ImportsTab::SelectedImport> selected = imports_tab->selected_import();
    if (!selected) {
        dialogs_->info(this, qtr("notice"), qtr("msg_select_import"));
        return;
    }
    if (!load_.has_data()) {
        dialogs_->info(this, qtr("notice"), qtr("compare_needs_file"));
        return;
    }
    _read_run_in_background(selected->table.toStdString(), true);
}

void VeltaroApp::_read_run_in_background(const std::string& source, bool from_history) {
    // The label is the file's name, unique among the current file and the runs.
    const std::string name = from_history ? source : std::filesystem::path(source).filename().string();
    // The current file's name comes first: with a.csv open and a run b.csv, the list is a.csv,
    // b.csv, and a second a.csv from another folder must get a different label.
    std::vector<std::string> taken{std::filesystem::path(load_.path()).filename().string()};
    for (const Run& run : chart_->runs()) taken.push_back(run.label);
    const std::string label = unique_run_label(name, taken);
    JobText text = from_history ? JobText{"status_loading_import", {{"dataset", source}}} : _reading_text(source);
    // The work fills this slot and the completion empties it. Both closures share ownership, so it
    // outlives this method, which returns before the result is used.
    auto read = std::make_shared<ReadRun>();
    jobs_->read(
        std::move(text),
        [work = load_.read_run_work(source, from_history, label, chart_->last_plot_x_label()),
         read](const LoadControl& control) { *read = work(control); },
        [this, read, source, from_history, label](std::exception_ptr failure) {
            // The failure arrives as an exception_ptr and is rethrown here to be sorted by type.
            // LoadCancelled comes first, so that a cancel ends in a status line and not in a
            // failure report.
            try {
                if (failure) std::rethrow_exception(failure);
            } catch (const LoadCancelled&) {
                // A cancelled read adds no run and stores nothing; the status line says so.
                set_status(_with_runs_status(qtr("status_run_cancelled", {{"run", label}})));
                return;
            } catch (const std::exception& e) {
                _report_failure(e, from_history ? "status_import_failed" : "status_load_failed");
                return;
            }
            // Copied before the next line gives the run away, because the status and the storing
            // text still need it.
            const std::string added_label = read->run.label;
            chart_->add_run(std::move(read->run));
            const QString added = _with_runs_status(qtr("status_run_added", {{"run", added_label}}));
            set_status(added);
            // A run from the history ends here, as its table is already stored.
            if (from_history) return;
            // Stored like any opened file, as the file holds it.
            JobText storing{"job_storing", {{"file", added_label}}, "job_storing_commit"};
            jobs_->store(
                std::move(storing),
                [work = load_.store_work_for(read->file_data, source, meta_text(read->run.meta, "sheet_name"))](
                    const JobRunner::Report& report) { work(report); },
                [this, added](std::exception_ptr stored) {
                    // The run is in the chart by now, so a failed store is reported without taking
                    // it out again. The history list is refreshed only after a store that
                    // succeeded.
                    try {
                        if (stored) std::rethrow_exception(stored);
                        _refresh_import_history();
                        set_status(added);
                    } catch (const std::exception& e) {
                        _report_failure(e, "status_load_failed");
                    }
                });
        });
}

void VeltaroApp::align_run_dialog(std::size_t index) {
    // With two runs, 0 and 1 pass and 2 returns here, before the index is used on the vector.
    if (index >= chart_->runs().size()) return;
    const Run& run = chart_->runs()[index];
    std::optional<RunAlignment> chosen =
        dialogs_->align_run(this, {run.label, run.alignment, chart_->run_offset(index)}, translator_);
    if (!chosen) return;
    // A returned text is the reason for a refusal; an empty optional means the alignment was
    // accepted.
    if (std::optional<std::string> refused = chart_->align_run(index, *chosen)) {
        dialogs_->error(this, qtr("error"), QString::fromStdString(*refused));
        set_status(*refused);
    }
}

// Without runs the text comes back unchanged. With two runs and one note it becomes the text, the
// count 2 and the note, joined by " | ".
QString VeltaroApp::_with_runs_status(const QString& text) const {
    const std::vector<Run>& runs = chart_->runs();
    if (runs.empty()) return text;
    QString out = text + " | " + qtr("status_runs_open", {{"count", std::to_string(runs.size())}});
    for (const std::string& note : chart_->run_notes()) out += " | " + QString::fromStdString(note);
    return out;
}

} // namespace veltaro::ui
