/*
 * Keeps a linear list of views, each the ranges of the X axis and both value axes, and a position
 * in it that the home, back and forward buttons move. A finished pan or box zoom appends the
 * current view through push_current_view, while go_to only applies a stored one. The pan and zoom
 * buttons decide what a left drag does, and each mouse press settles it again for that press. The
 * list holds at least the home view from construction on, so the position stays a valid index.
 */
#include "ui/chart/NavigationToolbar.h"

#include "ui/icons/ToolbarIcons.h"

namespace veltaro::ui {

NavigationToolbar::NavigationToolbar(QCustomPlot* plot, QWidget* parent) : QToolBar(parent), plot_(plot) {
    setObjectName("navigation_toolbar");
    setIconSize(QSize(20, 20));
    // Home keeps the later views, so forward still works after it until a new view is recorded.
    home_action = addAction(toolbar_icon("home"), QString(), this, [this] { go_to(0); });
    back_action = addAction(toolbar_icon("back"), QString(), this, [this] { if (position_ > 0) go_to(position_ - 1); });
    forward_action = addAction(toolbar_icon("forward"), QString(), this,
                               [this] { if (position_ + 1 < history_.size()) go_to(position_ + 1); });
    addSeparator();
    pan_action = addAction(toolbar_icon("pan"), QString());
    zoom_action = addAction(toolbar_icon("zoom"), QString());
    pan_action->setCheckable(true);
    zoom_action->setCheckable(true);
    // Unchecking the other button fires its own toggled signal with false, which ends there, so
    // the two never recurse. Both may be off, but not both on.
    connect(pan_action, &QAction::toggled, this, [this](bool on) {
        if (on) zoom_action->setChecked(false);
        update_interactions();
    });
    connect(zoom_action, &QAction::toggled, this, [this](bool on) {
        if (on) pan_action->setChecked(false);
        update_interactions();
    });
    addSeparator();
    save_action = addAction(toolbar_icon("save"), QString(), this, [this] { emit save_requested(); });

    connect(plot_, &QCustomPlot::mousePress, this, &NavigationToolbar::on_mouse_press);
    connect(plot_, &QCustomPlot::mouseRelease, this, &NavigationToolbar::on_mouse_release);
    connect(plot_->selectionRect(), &QCPSelectionRect::accepted, this, [this] {
        // QCustomPlot applies the box zoom after this signal; record it once it has.
        QMetaObject::invokeMethod(this, [this] { push_current_view(); }, Qt::QueuedConnection);
    });
    // The mouse wheel zooms the time line around the pointer in every mode.
    plot_->setInteraction(QCP::iRangeZoom, true);
    plot_->axisRect()->setRangeZoom(Qt::Horizontal);
    update_interactions();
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
    // A new view discards whatever lay ahead. With four views and position 1, the list shrinks to
    // two, the new view becomes the third and position is 2.
    history_.resize(position_ + 1);
    history_.push_back(v);
    position_ = history_.size() - 1;
}

void NavigationToolbar::go_to(std::size_t index) {
    if (index >= history_.size()) return;
    position_ = index;
    // The X axis comes last because its rangeChanged signal reaches the window's zoom handler,
    // which then finds both value axes already set.
    plot_->yAxis->setRange(history_[index].y);
    plot_->yAxis2->setRange(history_[index].y2);
    plot_->xAxis->setRange(history_[index].x);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void NavigationToolbar::update_interactions() {
    plot_->setInteraction(QCP::iRangeDrag, pan_action->isChecked());
    plot_->setSelectionRectMode(zoom_action->isChecked() ? QCP::srmZoom : QCP::srmNone);
}

void NavigationToolbar::on_mouse_press(QMouseEvent* event) {
    // A press on the legend never starts a zoom box, so legend clicks still reach it.
    bool on_legend = plot_->legend && plot_->legend->visible() &&
                     plot_->legend->selectTest(event->position(), false) >= 0;
    // QCustomPlot emits mousePress before it starts a box or a drag, so modes set here already
    // govern this press. Nothing has to be restored afterwards, since the next press works both
    // out from the buttons again.
    plot_->setSelectionRectMode(zoom_action->isChecked() && !on_legend && event->button() == Qt::LeftButton
                                    ? QCP::srmZoom : QCP::srmNone);
    plot_->setInteraction(QCP::iRangeDrag, pan_action->isChecked() && !on_legend);
    dragging_ = pan_action->isChecked() && !on_legend && event->button() == Qt::LeftButton;
}

void NavigationToolbar::on_mouse_release(QMouseEvent*) {
    // A click without movement leaves the ranges equal to the current entry, and push_current_view
    // drops it.
    if (dragging_) push_current_view();
    dragging_ = false;
}

} // namespace veltaro::ui
