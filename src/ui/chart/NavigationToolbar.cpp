/*
 * A linear history of views with a current position stands behind home, back and forward, which
 * all move through go_to(). push_current_view() adds an entry after the position and drops those
 * that lay ahead. record_wheel_step() lets the first step of a burst make an entry and the later
 * ones overwrite it. The constructor seeds the history and nothing empties it, which home_x() and
 * the indexing by position_ rely on.
 */
#include "ui/chart/NavigationToolbar.h"

#include "ui/icons/ToolbarIcons.h"

namespace veltaro::ui {

namespace {
// Wheel steps closer together than this are one gesture, one step back.
constexpr qint64 WHEEL_BURST_GAP_MS = 600;
} // namespace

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
        // At most one tool is on, and both may be off. Unchecking the other fires its toggled
        // signal with false, which does nothing, so the two handlers cannot loop.
        if (on) zoom_action->setChecked(false);
    });
    connect(zoom_action, &QAction::toggled, this, [this](bool on) {
        if (on) pan_action->setChecked(false);
    });
    addSeparator();
    save_action = addAction(toolbar_icon("save"), QString(), this, [this] { emit save_requested(); });

    // No lower panes are known yet, so this first entry holds the toolbar's own plot alone.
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

std::vector<QCustomPlot*> NavigationToolbar::plots() const {
    std::vector<QCustomPlot*> out{plot_};
    if (lower_panes_)
        for (QCustomPlot* pane : lower_panes_()) out.push_back(pane);
    return out;
}

NavigationToolbar::View NavigationToolbar::current_view() const {
    View v{plot_->xAxis->range(), {}};
    for (QCustomPlot* pane : plots()) v.panes.push_back({pane->yAxis->range(), pane->yAxis2->range()});
    return v;
}

void NavigationToolbar::reset_history(const QCPRange& home_x, const QCPRange& home_y) {
    // Only X and the top pane's left axis are given. All other value axes are taken as they stand,
    // so they must show their home ranges by the time of this call.
    View home = current_view();
    home.x = home_x;
    home.panes.front().y = home_y;
    history_ = {home};
    position_ = 0;
    burst_target_ = nullptr;
}

void NavigationToolbar::push_current_view() {
    burst_target_ = nullptr;
    View v = current_view();
    if (!history_.empty() && history_[position_] == v) return;
    // With four entries and position 1, entries 0 and 1 stay, the new view becomes entry 2 and the
    // old 2 and 3 are gone.
    history_.resize(position_ + 1);
    history_.push_back(v);
    position_ = history_.size() - 1;
}

void NavigationToolbar::record_wheel_step(const void* target) {
    const bool same_burst =
        burst_target_ == target && last_wheel_step_.isValid() && last_wheel_step_.elapsed() < WHEEL_BURST_GAP_MS;
    // The timer restarts at every step, so the gap counts from the last step and not from the
    // first: steps at 0, 500 and 1000 ms are one burst.
    last_wheel_step_.start();
    if (same_burst) {
        // While a burst is open position_ is its own entry, since moving or recording anything
        // else clears burst_target_.
        history_[position_] = current_view();
        return;
    }
    const std::size_t before = position_;
    push_current_view();
    // A step that changed nothing made no entry of its own to extend.
    if (position_ != before) burst_target_ = target;
}

void NavigationToolbar::go_to(std::size_t index) {
    if (index >= history_.size()) return;
    position_ = index;
    // A wheel step after going back must make a new entry instead of overwriting the one returned
    // to.
    burst_target_ = nullptr;
    const View& view = history_[index];
    const std::vector<QCustomPlot*> panes = plots();
    // A view of another arrangement of panes keeps the value axes of those it knew.
    for (std::size_t k = 0; k < panes.size() && k < view.panes.size(); ++k) {
        panes[k]->yAxis->setRange(view.panes[k].y);
        panes[k]->yAxis2->setRange(view.panes[k].y2);
        panes[k]->replot(QCustomPlot::rpQueuedReplot);
    }
    // The replots above are queued and run later, so this range is set in time for them.
    plot_->xAxis->setRange(view.x);
}

} // namespace veltaro::ui
