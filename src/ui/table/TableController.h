#pragma once
// The table's owner: the shown table (its texts and the raw values the export
// writes), its sort and its item model, and the table tab's controls as the
// builders read them. The window builds the table from the active view; this
// class shows it and answers the heading clicks and the fitting.
#include <QObject>
#include <optional>

#include "core/i18n/Translator.h"
#include "core/table/TableModel.h"
#include "core/table/TableSettings.h"
#include "ui/table/TableItemModel.h"

namespace veltaro::ui {

class TableTab;

class TableController : public QObject {
    Q_OBJECT
public:
    // `tab` and `translator` outlive the controller (both belong to the window).
    TableController(TableTab* tab, const Translator& translator, QObject* parent);

    TableTab* tab() const { return tab_; }
    const TableItemModel& model() const { return model_; }
    // The shown table; none while the tab shows only a note or nothing.
    const std::optional<TableModel>& current_table() const { return model_.table(); }
    // The tab's choices; they follow its combos, and a language switch keeps them.
    const TableSettings& settings() const { return settings_; }
    bool is_transposed() const { return settings_.mode == TableMode::Transposed; }
    // The chosen mode's label in the current language.
    QString mode_text() const;
    // Relabels the tab in the current language, the choices kept.
    void retranslate();
    // Enables the scope of the current mode.
    void update_control_states();

    // Shows a freshly built table from nothing (any sort is gone): its note and,
    // when it has one, the table. A model with neither leaves the tab as it is.
    void show(TableModel table);
    // Sets the widths and alignments that fitting gives the shown table; false
    // when there is nothing to fit.
    bool fit_columns();

signals:
    // A control that changes what the table shows: mode, scope or sampling.
    void rebuild_requested();
    void export_requested();
    void status_message(const QString& text);

private:
    TableTab* tab_;
    const Translator& tr_;
    TableItemModel model_;
    TableSettings settings_;
};

} // namespace veltaro::ui
