// Switching the language at run time and relabelling every widget.
#include <QTabWidget>

#include "core/i18n/Catalogue.h"
#include "ui/ControlsPanel.h"
#include "ui/TopBar.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/XYViewPanel.h"
#include "ui/imports/ImportsTab.h"
#include "ui/table/TableController.h"

namespace veltaro::ui {

// A code outside LANGUAGES returns before translator_, toolkit_translation_ or a widget changes,
// so the three stay in step.
void VeltaroApp::_set_language(const std::string& code) {
    if (std::find(LANGUAGES.begin(), LANGUAGES.end(), code) == LANGUAGES.end()) return;
    translator_.set_language_code(code);
    toolkit_translation_.use(code);
    _apply_language();
}

void VeltaroApp::_apply_language() {
    top_bar->retranslate(translator_, load_.path());
    controls->retranslate(translator_);
    // The indexes rely on the order in which the tabs joined the notebook: 0 chart, 1 table, 2
    // imports.
    notebook->setTabText(0, qtr("tab_chart"));
    notebook->setTabText(1, qtr("tab_table"));
    notebook->setTabText(2, qtr("tab_imports"));
    chart_tab->retranslate(translator_);
    follow_action_->setText(qtr("chart_follow_file"));
    if (xy_view) xy_view->retranslate();
    // Measured from the labels of the language in force, so translator_ has to be switched before
    // this runs.
    _fit_overview_tab_stop();
    chart_->show_active_range();
    _name_shortcut_keys();
    table_->retranslate();
    imports_tab->retranslate(translator_);
    _show_channels_in_list();

    _refresh_import_history();
    _update_selected_preview();
    _follow_active_view({ViewFollower::Overview, ViewFollower::Table});

    // Texts inside a drawing change by drawing it again; without rows the empty chart gets its
    // title and axis names directly.
    if (load_.has_data() && !load_.data()->empty()) {
        plot_selected();
    } else {
        chart_->plot()->show_empty({qtr("chart_no_data_title"), qtr("chart_timeline"), qtr("chart_value")});
    }
}

} // namespace veltaro::ui
