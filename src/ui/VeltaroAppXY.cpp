// The XY view beside the time panes: it follows their visible rows, and the
// pointer's row in either view is marked in the other.
#include <QMenu>
#include <QSplitter>

#include "core/chart/XYPlan.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartPointer.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/XYViewPanel.h"

namespace veltaro::ui {

void VeltaroApp::_build_xy_view() {
    xy_view = new XYViewPanel(translator_, chart_tab->view_split);
    views_.add_follower(ViewFollower::XYView, [this](const std::optional<ActiveView>& zoomed) { _refresh_xy_view(zoomed); });
    chart_tab->view_split->addWidget(xy_view);
    connect(chart_, &ChartController::context_menu_built, this,
            [this](QMenu* menu) { menu->addAction(xy_view->toggle_action()); });
    auto follow = [this] {
        if (load_.has_data()) _refresh_xy_view(_get_active_view(true));
        else _note_xy_choice();
    };
    connect(xy_view, &XYViewPanel::shown_changed, this, [this, follow](bool shown) {
        // Shown, the view takes a little less than half of the width from the panes.
        QSplitter* split = chart_tab->view_split;
        const int panes = split->width() * 11 / 20;
        if (shown) split->setSizes({panes, split->width() - panes});
        follow();
    });
    connect(xy_view, &XYViewPanel::choice_changed, this, follow);
    // Rows are Dataset rows: they name the same row in both views only while
    // both show the same Dataset.
    auto same_data = [this] {
        const std::optional<ActiveView>& drawn = chart_->plotted_view();
        return drawn && xy_view->source() && drawn->source == xy_view->source();
    };
    connect(&chart_->pointer(), &ChartPointer::readout_row_changed, this, [this, same_data](std::optional<std::size_t> row) {
        if (xy_view->isVisible()) xy_view->mark_row(same_data() ? row : std::nullopt);
    });
    connect(xy_view, &XYViewPanel::row_hovered, this, [this, same_data](std::optional<std::size_t> row) {
        chart_->pointer().show_readout_at_row(same_data() ? row : std::nullopt);
    });
}

void VeltaroApp::_note_xy_choice() {
    arrangement_.set_xy(xy_view->toggle_action()->isChecked() ? xy_view->choice() : std::nullopt);
}

void VeltaroApp::_refresh_xy_view(const std::optional<ActiveView>& zoomed) {
    if (!xy_view->toggle_action()->isChecked()) {
        _note_xy_choice();
        return;
    }
    if (load_.has_data()) xy_view->set_columns(xy_columns(*load_.data()), zoomed ? zoomed->x_label : std::string());
    _note_xy_choice();
    xy_view->show_rows(zoomed);
}

void VeltaroApp::_show_xy_view(const std::optional<XYView>& view) {
    if (view) xy_view->choose(*view);
    QAction* shown = xy_view->toggle_action();
    // Already in the wanted state, the action does not redraw by itself.
    if (shown->isChecked() == view.has_value()) _refresh_xy_view(_get_active_view(true));
    else shown->setChecked(view.has_value());
}

} // namespace veltaro::ui
