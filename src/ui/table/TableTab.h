#pragma once
// The table tab's widgets: mode, scope and sampling controls, the note and the
// table itself. The table's owner (TableController) fills it; this class lays it out.
#include <QString>
#include <QWidget>
#include <array>

#include "core/i18n/Translator.h"
#include "core/table/TableSettings.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace veltaro::ui {

class TableTab : public QWidget {
    Q_OBJECT
public:
    explicit TableTab(QWidget* parent);

    // The values behind the entries of the mode and scope combos, in their order.
    static constexpr std::array<TableMode, 2> MODES{TableMode::Normal, TableMode::Transposed};
    static constexpr std::array<TableScope, 2> NORMAL_SCOPES{TableScope::AllColumns, TableScope::PlotColumns};
    static constexpr std::array<TableScope, 3> TRANSPOSE_SCOPES{TableScope::PlotColumns, TableScope::AllNumeric,
                                                                TableScope::AllColumns};
    // Relabels everything in `t`'s language, the combos showing `chosen`; no signal.
    void retranslate(const Translator& t, const TableSettings& chosen);
    // Enables the scope combo of the current mode.
    void _update_table_control_states(bool transposed);

    QLabel* view_label = nullptr;
    QComboBox* mode_combo = nullptr;
    QLabel* normal_view_label = nullptr;
    QComboBox* normal_scope_combo = nullptr;
    QLabel* transposed_label = nullptr;
    QComboBox* transpose_scope_combo = nullptr;
    QLabel* table_note_label = nullptr;
    QLabel* timepoints_label = nullptr;
    QComboBox* points_combo = nullptr;
    QLabel* step_size_label = nullptr;
    QComboBox* step_combo = nullptr;
    QLabel* seconds_label = nullptr;
    QLabel* table_help_label = nullptr;
    QPushButton* export_table_button = nullptr;
    QPushButton* autofit_button = nullptr;
    QTreeView* tree = nullptr;
};

} // namespace veltaro::ui
