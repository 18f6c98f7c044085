// The X choice and the Y list of the controls panel: filled at a load, filtered
// by the search, and every change of the selection redraws.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"
#include "ui/ControlsPanel.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"

namespace veltaro::ui {

std::vector<std::string> VeltaroApp::_get_selected_y_cols() const { return controls->selected_y_columns(); }

// Lists the columns that pass the search and the numeric check, and keeps the selection where it
// can. The selected names are read first, since showing the new list replaces the rows. If b was
// row 1 of a, b, c and the search leaves b, c, it has to be selected as row 0.
void VeltaroApp::_filter_y_columns() {
    if (!load_.has_data()) return;
    std::vector<std::string> before = _get_selected_y_cols();
    std::vector<std::string> listed = filter_y_columns(*load_.data(), controls->y_search_entry->text().toStdString(),
                                                       controls->numeric_only_check->isChecked());
    std::vector<std::size_t> kept = carried_selection(before, listed);
    controls->show_y_columns(std::move(listed), kept);
    _update_selected_preview();
    plot_selected();
}

// A snapshot of the search text, the numeric check and the selection. Loads take it along, and
// _populate_controls compares it with a new one to see whether prepared work still fits.
YListState VeltaroApp::_y_list_state() const {
    return {controls->y_search_entry->text().toStdString(), controls->numeric_only_check->isChecked(),
            _get_selected_y_cols()};
}

void VeltaroApp::_populate_controls() {
    if (!load_.has_data()) return;
    // Prepared off this thread from the state the load began with; should the
    // list have changed since, it is prepared again from what it shows now.
    const FirstRedraw& first = views_.first_for(load_.data(), load_.candidates(), _y_list_state());
    controls->show_x_choices(load_.candidates().labels(), first.x_label);
    controls->show_y_columns(first.listed, first.selected_rows);
    _update_selected_preview();
    plot_selected();
    views_.forget_first();
}

std::optional<FirstRedraw> VeltaroApp::_take_first_redraw() {
    return views_.take_first(load_.data(), controls->x_choice(), _get_selected_y_cols());
}

void VeltaroApp::_update_selected_preview() {
    controls->show_selection_preview(selected_preview_text(translator_, _get_selected_y_cols()));
}

void VeltaroApp::_on_axis_or_selection_change() {
    _follow_channel_time_line();
    _update_selected_preview();
    plot_selected();
}

void VeltaroApp::clear_selection() {
    controls->select_y_rows({});
    _update_selected_preview();
    chart_->draw_nothing(qtr("plot_reason_selection_cleared"));
    _refresh_active_table();
    set_status(qtr("status_selection_cleared"));
}

} // namespace veltaro::ui
