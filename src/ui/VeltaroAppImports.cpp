// The imports tab: the history list, reloading an import and deleting one.
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/history/DataRepository.h"
#include "ui/VeltaroApp.h"
#include "ui/imports/ImportsTab.h"

namespace veltaro::ui {

namespace {
enum ImportColumn { ZEIT, DATEI, ZEILEN, SPALTEN, TABELLE };
constexpr int ROW_ID_ROLE = Qt::UserRole;

QString last_path_component(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}
} // namespace

void VeltaroApp::_build_imports_tab() {
    imports_tab = new ImportsTab(notebook);
    notebook->addTab(imports_tab, QString());
    connect(imports_tab->load_import_button, &QPushButton::clicked, this, [this] { load_selected_import(); });
    connect(imports_tab->delete_import_button, &QPushButton::clicked, this, [this] { delete_selected_import(); });
    connect(imports_tab->load_action, &QAction::triggered, this, [this] { load_selected_import(); });
    connect(imports_tab->delete_action, &QAction::triggered, this, [this] { delete_selected_import(); });
    connect(imports_tab, &ImportsTab::left_double_clicked, this, [this] { load_selected_import(); });
    connect(imports_tab->import_tree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { _show_import_context_menu(pos); });
}

void VeltaroApp::_refresh_import_history() {
    if (!imports_tab) return;
    QTreeWidget* tree = imports_tab->import_tree;
    tree->clear();
    for (const ImportEntry& e : load_.repository().recent_imports()) {
        auto* item = new QTreeWidgetItem(tree);
        item->setText(ZEIT, QString::fromStdString(e.imported_at));
        item->setText(DATEI, last_path_component(e.file_path));
        item->setText(ZEILEN, QString::fromStdString(count_text(e.row_count)));
        item->setText(SPALTEN, QString::fromStdString(count_text(e.column_count)));
        item->setText(TABELLE, QString::fromStdString(e.dataset_table));
        item->setData(ZEIT, ROW_ID_ROLE, QVariant::fromValue<qlonglong>(e.id));
    }
}

void VeltaroApp::_show_import_context_menu(const QPoint& pos) {
    QTreeWidget* tree = imports_tab->import_tree;
    QTreeWidgetItem* item = tree->itemAt(pos);
    if (!item) return;
    tree->clearSelection();
    item->setSelected(true);
    tree->setCurrentItem(item);
    tree->setFocus();
    imports_tab->import_context_menu->popup(tree->viewport()->mapToGlobal(pos));
}

namespace {
// The first selected row in list order, or null.
QTreeWidgetItem* first_selected(QTreeWidget* tree) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isSelected()) return tree->topLevelItem(i);
    return nullptr;
}
} // namespace

void VeltaroApp::load_selected_import() {
    if (jobs_->must_wait([this] { load_selected_import(); })) return;
    QTreeWidgetItem* item = first_selected(imports_tab->import_tree);
    if (!item) {
        dialogs_->info(this, qtr("notice"), qtr("msg_select_import"));
        return;
    }
    std::string table = item->text(TABELLE).toStdString();
    _read_in_background(JobText{"status_loading_import", {{"dataset", table}}}, load_.read_import_work(table),
                        {"", false, true, "status_import_failed", {}});
}

void VeltaroApp::delete_selected_import() {
    if (jobs_->must_wait([this] { delete_selected_import(); })) return;
    QTreeWidgetItem* item = first_selected(imports_tab->import_tree);
    if (!item) {
        dialogs_->info(this, qtr("notice"), qtr("msg_select_import"));
        return;
    }
    QString question = qtr("confirm_delete_import", {{"file", item->text(DATEI).toStdString()},
                                                     {"dataset", item->text(TABELLE).toStdString()}});
    if (!dialogs_->ask_yes_no(this, qtr("confirm_delete_import_title"), question)) return;
    try {
        std::string table = load_.repository().delete_import(item->data(ZEIT, ROW_ID_ROLE).toLongLong());
        _refresh_import_history();
        set_status(tr("status_import_deleted", {{"dataset", table}}));
    } catch (const std::exception& e) {
        _report_failure(e, "status_import_delete_failed");
    }
}

} // namespace veltaro::ui
