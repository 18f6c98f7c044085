/*
 * Keeps the table settings in step with the tab's combos and puts finished tables into the item
 * model behind the tree. A choice goes first into settings_, then rebuild_requested() goes out,
 * and the receiver is expected to build a table from settings() and hand it to show(). Heading
 * clicks and column fitting work on the table already shown and need no rebuild.
 */
#include "ui/table/TableController.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "core/table/ColumnWidths.h"
#include "core/table/TableModes.h"
#include "ui/table/TableTab.h"

namespace veltaro::ui {

TableController::TableController(TableTab* tab, const Translator& translator, QObject* parent)
    : QObject(parent), tab_(tab), tr_(translator), model_(this) {
    tab_->tree->setModel(&model_);
    // The choices are taken by position as the combo changes, whoever changes
    // it; only the user's pick asks for a new table.
    auto follow = [this](QComboBox* combo, const auto& values, auto& value) {
        // The captured references outlast this constructor: the values are static arrays of
        // TableTab and the target is a field of settings_.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [&values, &value](int index) {
            // A combo without a current entry reports -1, which leaves the last choice in place.
            // Otherwise the position picks the value: index 1 of the transpose scopes is
            // AllNumeric.
            if (index >= 0 && std::size_t(index) < values.size()) value = values[std::size_t(index)];
        });
    };
    follow(tab_->mode_combo, TableTab::MODES, settings_.mode);
    follow(tab_->normal_scope_combo, TableTab::NORMAL_SCOPES, settings_.normal_scope);
    follow(tab_->transpose_scope_combo, TableTab::TRANSPOSE_SCOPES, settings_.transpose_scope);
    connect(tab_->points_combo, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        settings_.points = parse_table_count(text.toStdString(), DEFAULT_TRANSPOSE_POINTS);
    });
    connect(tab_->step_combo, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        settings_.step = parse_table_count(text.toStdString(), DEFAULT_TRANSPOSE_STEP_SECONDS);
    });
    // The tab chose its sampling entries before these connections existed, so their first values
    // are read here once.
    settings_.points = parse_table_count(tab_->points_combo->currentText().toStdString(), DEFAULT_TRANSPOSE_POINTS);
    settings_.step = parse_table_count(tab_->step_combo->currentText().toStdString(), DEFAULT_TRANSPOSE_STEP_SECONDS);
    // On a pick the combo reports the index change before activated, so settings_ already holds
    // the new mode when the scopes are switched and the rebuild is asked for.
    connect(tab_->mode_combo, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        update_control_states();
        emit rebuild_requested();
    });
    for (QComboBox* scope : {tab_->normal_scope_combo, tab_->transpose_scope_combo})
        connect(scope, QOverload<int>::of(&QComboBox::activated), this, [this](int) { emit rebuild_requested(); });
    // Connected after the two parsers above on purpose of order: slots run in the order they were
    // connected, so settings_ has the new number by the time the rebuild is requested.
    for (QComboBox* sampling : {tab_->points_combo, tab_->step_combo})
        connect(sampling, &QComboBox::currentTextChanged, this, [this](const QString&) { emit rebuild_requested(); });
    connect(tab_->export_table_button, &QPushButton::clicked, this, &TableController::export_requested);
    connect(tab_->autofit_button, &QPushButton::clicked, this, [this] {
        if (fit_columns()) emit status_message(QString::fromStdString(tr_.tr("status_columns_fitted")));
    });
    connect(tab_->tree->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { model_.sort_by_heading(std::size_t(column)); });
}

QString TableController::mode_text() const { return QString::fromStdString(tr_.tr(table_mode_key(settings_.mode))); }

void TableController::retranslate() { tab_->retranslate(tr_, settings_); }

void TableController::update_control_states() {
    tab_->_update_table_control_states(is_transposed());
    tab_->table_help_label->setText(QString::fromStdString(tr_.tr("table_help")));
}

void TableController::show(TableModel table) {
    // Three cases: neither note nor table changes nothing, a note alone empties the model, and a
    // table replaces the shown one along with its note.
    if (table.note.empty() && !table.has_table()) return;
    tab_->table_note_label->setText(QString::fromStdString(table.note));
    if (!table.has_table()) {
        model_.clear();
        return;
    }
    QTreeView* tree = tab_->tree;
    tree->setUpdatesEnabled(false);
    // Copied before the table is moved into the model. The widths can be set only after that, once
    // the tree has the new columns; painting is off meanwhile so the old widths don't flash up.
    const std::vector<int> widths = table.widths;
    model_.show(std::move(table));
    for (std::size_t c = 0; c < widths.size(); ++c) tree->setColumnWidth(int(c), widths[c]);
    tree->setUpdatesEnabled(true);
}

bool TableController::fit_columns() {
    if (!current_table()) return false;
    std::vector<ColumnFit> fits = fit_column_widths(*current_table(), settings_.mode);
    if (fits.empty()) return false;
    QTreeView* tree = tab_->tree;
    // Stops at the shorter of the two counts, so a fit without a matching column is ignored.
    for (std::size_t c = 0; c < fits.size() && int(c) < model_.columnCount(); ++c) {
        tree->setColumnWidth(int(c), fits[c].width);
        model_.set_alignment(c, fits[c].align);
    }
    return true;
}

} // namespace veltaro::ui
