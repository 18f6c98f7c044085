// The data overview under the chart shows the core's text for the current state.
#include <QComboBox>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <QPlainTextEdit>

#include "core/overview/InfoPanelText.h"
#include "ui/ControlsPanel.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

void VeltaroApp::_update_info_panel() {
    // Without data the panel keeps what it shows (empty after start-up).
    _follow_active_view({ViewFollower::Overview});
}

void VeltaroApp::_fit_overview_tab_stop() {
    // The values line up past the widest label of the current language, one
    // blank's width after it; a fixed stop sends longer labels' values to the next one.
    QPlainTextEdit* text = chart_tab->info_text;
    const QFontMetricsF metrics(text->font());
    qreal widest = 0;
    for (const std::string& label : info_panel_labels(translator_))
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(label)));
    text->setTabStopDistance(std::ceil(widest + metrics.horizontalAdvance(QStringLiteral("  "))));
}

void VeltaroApp::_show_overview(const std::optional<ActiveView>& zoomed) {
    if (!chart_ || !load_.has_data()) return;
    OverviewInput in;
    in.file_path = load_.path();
    in.data = load_.data();
    in.meta = &load_.meta();
    in.candidates = &load_.candidates();
    in.x_combo_text = controls->x_choice();
    in.selected_y = _get_selected_y_cols();
    in.visible_curves = chart_->curves().visible_count();
    in.imported_from_history = load_.from_history();
    in.tr = &translator_;
    chart_tab->info_text->setPlainText(QString::fromStdString(info_panel_text(in, zoomed)));
}

} // namespace veltaro::ui
