// The X choice and the Y list of the controls panel.
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "core/timeline/TimelineCandidates.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YListEntry.h"
#include "core/ylist/YSelection.h"
#include "ui/VeltaroApp.h"
#include "ui/YListWidget.h"

namespace veltaro::ui {

std::string VeltaroApp::_format_y_list_entry(const std::string& name) { return format_y_list_entry(name); }
std::string VeltaroApp::_parse_y_list_entry(const std::string& entry) { return parse_y_list_entry(entry); }

void VeltaroApp::_prepare_timeline_candidates() {
    timeline_candidates = df ? prepare_timeline_candidates(*df) : TimelineCandidates{};
}

std::vector<std::string> VeltaroApp::_get_selected_y_cols() const {
    std::vector<std::string> names;
    for (int i = 0; i < y_list->count(); ++i)
        if (y_list->item(i)->isSelected()) names.push_back(_parse_y_list_entry(y_list->item(i)->text().toStdString()));
    return names;
}

void VeltaroApp::_filter_y_columns() {
    if (!df) return;
    std::vector<std::string> before = _get_selected_y_cols();
    filtered_y_columns = filter_y_columns(*df, y_search_entry->text().toStdString(), numeric_only_check->isChecked());
    {
        QSignalBlocker block(y_list);
        y_list->clear();
        for (const std::string& name : filtered_y_columns)
            y_list->addItem(QString::fromStdString(_format_y_list_entry(name)));
    }
    std::vector<int> rows;
    for (std::size_t i : carried_selection(before, filtered_y_columns)) rows.push_back(int(i));
    y_list->set_selected_rows(rows);
    _update_selected_preview();
    if (!_suspend_auto_plot) plot_selected();
}

void VeltaroApp::_populate_controls() {
    if (!df) return;
    _suspend_auto_plot = true;
    {
        QSignalBlocker block(x_combo);
        x_combo->clear();
        for (auto& c : timeline_candidates.items()) x_combo->addItem(QString::fromStdString(c.label));
        x_combo->setCurrentText(QString::fromStdString(preselected_timeline(timeline_candidates)));
    }
    std::vector<std::string> before = _get_selected_y_cols();
    _filter_y_columns();
    std::vector<int> rows;
    for (std::size_t i : selection_after_load(before, filtered_y_columns)) rows.push_back(int(i));
    y_list->set_selected_rows(rows);
    _update_selected_preview();
    _suspend_auto_plot = false;
    plot_selected();
}

void VeltaroApp::_update_selected_preview() {
    selected_preview->setPlainText(QString::fromStdString(selected_preview_text(translator_, _get_selected_y_cols())));
}

void VeltaroApp::_on_axis_or_selection_change() {
    _update_selected_preview();
    plot_selected();
}

void VeltaroApp::select_all_y() {
    std::vector<int> rows;
    for (int i = 0; i < y_list->count(); ++i) rows.push_back(i);
    y_list->set_selected_rows(rows);
    _on_axis_or_selection_change();
}

void VeltaroApp::invert_y_selection() {
    std::vector<int> rows;
    for (int i = 0; i < y_list->count(); ++i)
        if (!y_list->item(i)->isSelected()) rows.push_back(i);
    y_list->set_selected_rows(rows);
    _on_axis_or_selection_change();
}

void VeltaroApp::clear_selection() {
    y_list->set_selected_rows({});
    _update_selected_preview();
    _last_plot_columns.clear();
    _clear_plot(qtr("plot_reason_selection_cleared"));
    _refresh_active_table();
    set_status(qtr("status_selection_cleared"));
}

void VeltaroApp::_show_y_context_menu(const QPoint& pos_in_list, const QPoint& global_pos) {
    std::optional<int> row = y_list->nearest_row(pos_in_list.y());
    if (!row) return;
    _y_context_menu_index = *row;
    if (!y_list->item(*row)->isSelected()) y_list->set_selected_rows({*row});
    {
        QSignalBlocker block(y_list);
        y_list->setCurrentRow(*row, QItemSelectionModel::NoUpdate);
    }
    y_context_menu->popup(global_pos);
}

void VeltaroApp::_activate_only_double_clicked_y(const QPoint& pos_in_list) {
    std::optional<int> row = y_list->nearest_row(pos_in_list.y());
    if (!row) return;
    y_list->set_selected_rows({*row});
    _on_axis_or_selection_change();
}

std::optional<int> VeltaroApp::_get_context_y_index() const {
    if (_y_context_menu_index && *_y_context_menu_index >= 0 && *_y_context_menu_index < y_list->count())
        return _y_context_menu_index;
    return std::nullopt;
}

void VeltaroApp::_activate_context_y_only() {
    auto i = _get_context_y_index();
    if (!i) return;
    y_list->set_selected_rows({*i});
    _on_axis_or_selection_change();
}

void VeltaroApp::_add_context_y_to_selection() {
    auto i = _get_context_y_index();
    if (!i) return;
    {
        QSignalBlocker block(y_list);
        y_list->item(*i)->setSelected(true);
    }
    _on_axis_or_selection_change();
}

void VeltaroApp::_remove_context_y_from_selection() {
    auto i = _get_context_y_index();
    if (!i) return;
    {
        QSignalBlocker block(y_list);
        y_list->item(*i)->setSelected(false);
    }
    _on_axis_or_selection_change();
}

} // namespace veltaro::ui
