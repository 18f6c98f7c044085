// The table tab's behaviour: one entry point rebuilds the shown table from the
// active view; heading clicks sort the shown rows; fitting and export.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/data/TableWriter.h"
#include "core/table/ColumnWidths.h"
#include "core/table/SortKey.h"
#include "core/table/TableBuild.h"
#include "core/timeline/RangeValueError.h"
#include "core/table/TableModes.h"
#include "core/table/TableSettings.h"
#include "ui/VeltaroApp.h"
#include "ui/table/TableTab.h"

namespace veltaro::ui {

void VeltaroApp::_build_table_tab() {
    table_tab = new TableTab(notebook);
    notebook->addTab(table_tab, QString());
    // QComboBox::activated fires when the user picks an entry, not when code changes the
    // selection, so re-selecting a remembered mode from code does not rebuild the table through
    // this connection.
    connect(table_tab->mode_combo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { _on_table_mode_changed(); });
    for (QComboBox* scope : {table_tab->normal_scope_combo, table_tab->transpose_scope_combo})
        connect(scope, QOverload<int>::of(&QComboBox::activated), this, [this](int) { _refresh_active_table(); });
    // Unlike activated, currentTextChanged also reports text changed by code or typed into an
    // editable box, so such changes rebuild the table too.
    for (QComboBox* sampling : {table_tab->points_combo, table_tab->step_combo})
        connect(sampling, &QComboBox::currentTextChanged, this,
                [this](const QString&) { _on_transpose_sampling_changed(); });
    connect(table_tab->export_table_button, &QPushButton::clicked, this, [this] { export_current_table(); });
    connect(table_tab->autofit_button, &QPushButton::clicked, this, [this] { auto_fit_current_table_columns(); });
    connect(table_tab->tree->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { _sort_current_table(std::size_t(column)); });
}

void VeltaroApp::_on_table_mode_changed() {
    // _refresh_active_table updates the controls as well, but it returns at once while df is
    // empty. This call keeps the scope combos in step with the mode before data is loaded.
    _update_table_control_states();
    _refresh_active_table();
}

void VeltaroApp::_on_transpose_sampling_changed() { _refresh_active_table(); }

// Compares the visible text, so the combo's entries and translator_ have to be in the same
// language when this runs.
bool VeltaroApp::_is_transposed_mode() const {
    return is_transposed_mode(table_tab->mode_combo->currentText().toStdString(), translator_);
}

void VeltaroApp::_update_table_control_states() {
    table_tab->_update_table_control_states(_is_transposed_mode());
    table_tab->table_help_label->setText(qtr("table_help"));
}

// Takes a snapshot of the controls as text. The choices are passed on by their displayed wording
// rather than by index, which is why build_table and invalid_range_table get the translator along
// with them.
TableSettings VeltaroApp::_table_settings() const {
    TableSettings s;
    s.mode_text = table_tab->mode_combo->currentText().toStdString();
    s.normal_scope_text = table_tab->normal_scope_combo->currentText().toStdString();
    s.transpose_scope_text = table_tab->transpose_scope_combo->currentText().toStdString();
    s.points = parse_table_count(table_tab->points_combo->currentText().toStdString(), DEFAULT_TRANSPOSE_POINTS);
    s.step = parse_table_count(table_tab->step_combo->currentText().toStdString(), DEFAULT_TRANSPOSE_STEP_SECONDS);
    return s;
}

// Builds the model without touching the tree; _refresh_active_table puts it on screen. A
// RangeValueError raised while the view is fetched or the table is built becomes the model of
// invalid_range_table. Other exceptions pass on to the caller.
TableModel VeltaroApp::build_current_table() const {
    TableSettings settings = _table_settings();
    try {
        return build_table(_get_active_view(true), settings, _get_selected_y_cols(), translator_);
    } catch (const RangeValueError&) {
        return invalid_range_table(settings, translator_);
    }
}

// Resets the sort state and _current_table together with the widget. With _current_table empty,
// sorting, fitting and heading refresh return early and export shows its notice, so none of them
// works on a table that is no longer displayed.
void VeltaroApp::_clear_tree() {
    QTreeWidget* tree = table_tab->tree;
    tree->clear();
    tree->setColumnCount(0);
    tree->setHeaderLabels({});
    _sort_state = SortState();
    _current_table.reset();
}

void VeltaroApp::_refresh_active_table() {
    if (!df || !table_tab) return;
    _update_table_control_states();
    TableModel model = build_current_table();
    // A model with neither note nor table leaves the display, the sort state and _current_table as
    // they were. A model with just a note goes on: it clears the tree, shows the note and stops at
    // the next check.
    if (model.note.empty() && !model.has_table()) return;
    _clear_tree();
    table_tab->table_note_label->setText(QString::fromStdString(model.note));
    if (!model.has_table()) return;
    QTreeWidget* tree = table_tab->tree;
    tree->setUpdatesEnabled(false);
    tree->setColumnCount(int(model.headings.size()));
    QList<QTreeWidgetItem*> items;
    items.reserve(int(model.rows.size()));
    for (const auto& row : model.rows) {
        auto* item = new QTreeWidgetItem();
        for (std::size_t c = 0; c < row.size(); ++c) {
            item->setText(int(c), QString::fromStdString(row[c]));
            // The alignment list may be shorter than the row; cells beyond its end keep the item's
            // default alignment.
            if (c < model.alignments.size() && model.alignments[c] == CellAlign::Right)
                item->setTextAlignment(int(c), Qt::AlignRight | Qt::AlignVCenter);
        }
        items.append(item);
    }
    tree->addTopLevelItems(items);
    for (std::size_t c = 0; c < model.widths.size(); ++c) tree->setColumnWidth(int(c), model.widths[c]);
    // The move has to follow the last use of model, here its widths, and precede
    // _refresh_tree_headings, which reads the headings from _current_table and would return
    // without setting labels if it were empty.
    _current_table = std::move(model);
    _refresh_tree_headings();
    tree->setUpdatesEnabled(true);
}

// Starts from the headings stored in the model, not from the labels in the tree, so whatever the
// sort state adds to a heading does not pile up over repeated clicks.
void VeltaroApp::_refresh_tree_headings() {
    if (!_current_table) return;
    QStringList labels;
    for (std::size_t c = 0; c < _current_table->headings.size(); ++c)
        labels << QString::fromStdString(_sort_state.heading(c, _current_table->headings[c]));
    table_tab->tree->setHeaderLabels(labels);
}

void VeltaroApp::_sort_current_table(std::size_t column) {
    QTreeWidget* tree = table_tab->tree;
    if (!_current_table || int(column) >= tree->columnCount()) return;
    // takeChildren detaches the items and hands them to this method. They belong to no tree until
    // addTopLevelItems below, so a return in between would lose the rows. Moving the items instead
    // of rebuilding them keeps their alignment.
    const QList<QTreeWidgetItem*> rows = tree->invisibleRootItem()->takeChildren();
    std::vector<std::string> texts;
    texts.reserve(std::size_t(rows.size()));
    for (QTreeWidgetItem* item : rows) texts.push_back(item->text(int(column)).toStdString());
    bool descending = _sort_state.take_click(column);
    QList<QTreeWidgetItem*> ordered;
    // The order holds positions in texts, which match those in rows: an order of 2, 0, 1 puts
    // rows[2] on top, then rows[0] and rows[1].
    for (std::size_t i : sorted_row_order(texts, descending)) ordered.append(rows[i]);
    tree->addTopLevelItems(ordered);
    _refresh_tree_headings();
}

void VeltaroApp::auto_fit_current_table_columns() {
    if (!_current_table) return;
    std::vector<ColumnFit> fits =
        fit_column_widths(*_current_table, table_tab->mode_combo->currentText().toStdString(), translator_);
    if (fits.empty()) return;
    QTreeWidget* tree = table_tab->tree;
    // Stops at the shorter of the two counts, so a fit without a matching tree column is ignored.
    for (std::size_t c = 0; c < fits.size() && int(c) < tree->columnCount(); ++c) {
        tree->setColumnWidth(int(c), fits[c].width);
        Qt::Alignment a = (fits[c].align == CellAlign::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Alignment is stored in the items, not in the column, so it has to be set row by row.
        for (int r = 0; r < tree->topLevelItemCount(); ++r) tree->topLevelItem(r)->setTextAlignment(int(c), a);
    }
    set_status(qtr("status_columns_fitted"));
}

void VeltaroApp::export_current_table() {
    // Three cases end in the same notice: nothing is shown, the model carries no table, or its
    // table has no rows.
    if (!_current_table || !_current_table->table || _current_table->table->row_count() == 0) {
        dialogs_->info(this, qtr("notice"), qtr("msg_no_table_export"));
        return;
    }
    QString mode = table_tab->mode_combo->currentText();
    QString path = dialogs_->save_file(this, qtr("save_table_title"),
                                       {{qtr("ft_csv"), "*.csv"}, {qtr("ft_excel"), "*.xlsx"}}, ".csv",
                                       _export_stem("tabelle") + "_" + mode);
    // An empty path means that no file was chosen; the export ends without a message.
    if (path.isEmpty()) return;
    try {
        // Writes the table kept in the model. _sort_current_table rearranges just the tree's
        // items, so a click on a heading does not change the row order in the exported file.
        write_table(*_current_table->table, path.toStdString(), translator_, mode.toStdString());
    } catch (const std::exception& e) {
        dialogs_->error(this, qtr("error"), QString::fromStdString(e.what()));
        return;
    }
    set_status(tr("status_table_exported", {{"path", path.toStdString()}}));
}

} // namespace veltaro::ui
