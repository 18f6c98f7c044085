// The table tab's content: one entry point rebuilds the shown table from the
// active view; the table's owner shows it; the export writes its raw values.
#include <QTabWidget>

#include "core/data/TableWriter.h"
#include "core/table/TableBuild.h"
#include "ui/FailureText.h"
#include "ui/VeltaroApp.h"
#include "ui/table/TableController.h"
#include "ui/table/TableTab.h"

namespace veltaro::ui {

// The tab starts without a title; _apply_language writes it at index 1, so this has to be the
// second tab in the notebook.
void VeltaroApp::_build_table_tab() {
    table_tab = new TableTab(notebook);
    notebook->addTab(table_tab, QString());
    table_ = new TableController(table_tab, translator_, this);
    connect(table_, &TableController::rebuild_requested, this, [this] { _refresh_active_table(); });
    // This is how _refresh_active_table reaches _show_table: it names the Table follower, and the
    // callback receives the view to build from.
    views_.add_follower(ViewFollower::Table, [this](const std::optional<ActiveView>& zoomed) { _show_table(zoomed); });
    connect(table_, &TableController::export_requested, this, [this] { export_current_table(); });
    connect(table_, &TableController::status_message, this, [this](const QString& text) { set_status(text); });
}

TableModel VeltaroApp::build_current_table() const { return build_current_table(_get_active_view(true)); }

TableModel VeltaroApp::build_current_table(const std::optional<ActiveView>& zoomed) const {
    return build_table(zoomed, table_->settings(), _get_selected_y_cols(), translator_);
}

void VeltaroApp::_refresh_active_table() { _follow_active_view({ViewFollower::Table}); }

void VeltaroApp::_show_table(const std::optional<ActiveView>& zoomed) {
    // Without data the table keeps what it shows.
    if (!load_.has_data() || !table_) return;
    table_->update_control_states();
    table_->show(build_current_table(zoomed));
}

// Writes the model already on show rather than building a new one, so the file matches that table.
// No model, a model without a table and a table of zero rows all end in the same notice.
void VeltaroApp::export_current_table() {
    const std::optional<TableModel>& shown = table_->current_table();
    if (!shown || !shown->table || shown->table->row_count() == 0) {
        dialogs_->info(this, qtr("notice"), qtr("msg_no_table_export"));
        return;
    }
    // Read once before the dialog, so the suggested name and the written file use the same mode.
    QString mode = table_->mode_text();
    QString path = _choose_save_path(qtr("save_table_title"), {{qtr("ft_csv"), "*.csv"}, {qtr("ft_excel"), "*.xlsx"}},
                                     ".csv", _export_stem("tabelle") + "_" + mode);
    if (path.isEmpty()) return;
    try {
        write_table(*shown->table, path.toStdString(), translator_, mode.toStdString());
    } catch (const std::exception& e) {
        // Any standard exception from the writer ends here, and the return skips the success
        // message.
        dialogs_->error(this, qtr("error"), failure_text(e, translator_));
        return;
    }
    set_status(tr("status_table_exported", {{"path", path.toStdString()}}));
}

} // namespace veltaro::ui
