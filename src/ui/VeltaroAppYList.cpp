// The X choice and the Y list of the controls panel: filled at a load, filtered
// by the search, and every change of the selection redraws.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/timeline/TimelineCandidates.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"
#include "ui/ControlsPanel.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"

namespace veltaro::ui {

std::vector<std::string> VeltaroApp::_get_selected_y_cols() const { return controls->selected_y_columns(); }

void VeltaroApp::_filter_y_columns() {
    if (!load_.has_data()) return;
    std::vector<std::string> before = _get_selected_y_cols();
    std::vector<std::string> listed = filter_y_columns(*load_.data(), controls->y_search_entry->text().toStdString(),
                                                       controls->numeric_only_check->isChecked());
    std::vector<std::size_t> kept = carried_selection(before, listed);
    controls->show_y_columns(std::move(listed), kept);
    _update_selected_preview();
    if (!suspend_auto_plot_) plot_selected();
}

void VeltaroApp::_populate_controls() {
    if (!load_.has_data()) return;
    suspend_auto_plot_ = true;
    {
        QComboBox* x_combo = controls->x_combo;
        QSignalBlocker block(x_combo);
        x_combo->clear();
        for (auto& c : load_.candidates().items()) x_combo->addItem(QString::fromStdString(c.label));
        x_combo->setCurrentText(QString::fromStdString(preselected_timeline(load_.candidates())));
    }
    std::vector<std::string> before = _get_selected_y_cols();
    _filter_y_columns();
    controls->select_y_rows(selection_after_load(before, controls->listed_y_columns()));
    _update_selected_preview();
    suspend_auto_plot_ = false;
    plot_selected();
}

void VeltaroApp::_update_selected_preview() {
    controls->show_selection_preview(selected_preview_text(translator_, _get_selected_y_cols()));
}

void VeltaroApp::_on_axis_or_selection_change() {
    _update_selected_preview();
    plot_selected();
}

void VeltaroApp::clear_selection() {
    controls->select_y_rows({});
    _update_selected_preview();
    chart_->draw_nothing(qtr("plot_reason_selection_cleared"), std::nullopt);
    _refresh_active_table();
    set_status(qtr("status_selection_cleared"));
}

} // namespace veltaro::ui
