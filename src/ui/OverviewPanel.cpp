// The data overview under the chart shows the core's text for the current state.
#include <QComboBox>
#include <QPlainTextEdit>
#include <qcustomplot.h>

#include "core/overview/InfoPanelText.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

void VeltaroApp::_update_info_panel() {
    // Without data the panel keeps what it shows (empty after start-up).
    if (!chart_tab || !df) return;
    OverviewInput in;
    in.file_path = current_file;
    in.data = df;
    in.meta = &file_meta;
    in.candidates = &timeline_candidates;
    in.x_combo_text = x_combo->currentText().toStdString();
    in.selected_y = _get_selected_y_cols();
    for (auto& [name, graph] : _plot_line_map) in.visible_curves += graph->visible();
    in.zoom = _chart_zoom();
    in.imported_from_history = _imported_from_history;
    in.tr = &translator_;
    chart_tab->info_text->setPlainText(QString::fromStdString(info_panel_text(in)));
}

} // namespace veltaro::ui
