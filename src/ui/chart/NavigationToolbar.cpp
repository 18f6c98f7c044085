#include "ui/chart/NavigationToolbar.h"

#include "ui/icons/ToolbarIcons.h"

namespace veltaro::ui {

NavigationToolbar::NavigationToolbar(QCustomPlot* plot, QWidget* parent) : QToolBar(parent), plot_(plot) {
    setObjectName("navigation_toolbar");
    setIconSize(QSize(20, 20));
    home_action = addAction(toolbar_icon("home"), QString(), this, [this] { go_to(0); });
    back_action = addAction(toolbar_icon("back"), QString(), this, [this] { if (position_ > 0) go_to(position_ - 1); });
    forward_action = addAction(toolbar_icon("forward"), QString(), this,
                               [this] { if (position_ + 1 < history_.size()) go_to(position_ + 1); });
    addSeparator();
    pan_action = addAction(toolbar_icon("pan"), QString());
    zoom_action = addAction(toolbar_icon("zoom"), QString());
    pan_action->setCheckable(true);
    zoom_action->setCheckable(true);
    // The chart's pointer reads the two tools at each press.
    connect(pan_action, &QAction::toggled, this, [this](bool on) {
        if (on) zoom_action->setChecked(false);
    });
    connect(zoom_action, &QAction::toggled, this, [this](bool on) {
        if (on) pan_action->setChecked(false);
    });
    addSeparator();
    save_action = addAction(toolbar_icon("save"), QString(), this, [this] { emit save_requested(); });

    reset_history(plot_->xAxis->range(), plot_->yAxis->range());
}

void NavigationToolbar::retranslate(const Translator& t) {
    const std::pair<QAction*, const char*> texts[] = {{home_action, "toolbar_home"}, {back_action, "toolbar_back"},
                                                      {forward_action, "toolbar_forward"}, {pan_action, "toolbar_pan"},
                                                      {zoom_action, "toolbar_zoom"}, {save_action, "toolbar_save"}};
    for (auto [action, key] : texts) {
        const QString text = QString::fromStdString(t.tr(key));
        action->setText(text);
        action->setToolTip(text);
    }
}

void NavigationToolbar::reset_history(const QCPRange& home_x, const QCPRange& home_y) {
    history_.clear();
    history_.push_back({home_x, home_y, plot_->yAxis2->range()});
    position_ = 0;
}

void NavigationToolbar::push_current_view() {
    View v{plot_->xAxis->range(), plot_->yAxis->range(), plot_->yAxis2->range()};
    if (!history_.empty() && history_[position_].x == v.x && history_[position_].y == v.y &&
        history_[position_].y2 == v.y2)
        return;
    history_.resize(position_ + 1);
    history_.push_back(v);
    position_ = history_.size() - 1;
}

void NavigationToolbar::go_to(std::size_t index) {
    if (index >= history_.size()) return;
    position_ = index;
    plot_->yAxis->setRange(history_[index].y);
    plot_->yAxis2->setRange(history_[index].y2);
    plot_->xAxis->setRange(history_[index].x);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace veltaro::ui
