#pragma once
// The chart's navigation toolbar: home, back, forward, pan, zoom box and save,
// with a history of views for back and forward as users of such toolbars know
// it, drawn with the program's own icons and named in the window's language.
// What the pointer does with the pan and zoom-box tools is the chart pointer's.
#include <QElapsedTimer>
#include <QToolBar>
#include <functional>
#include <vector>

#include <qcustomplot.h>

#include "core/i18n/Translator.h"

namespace veltaro::ui {

class NavigationToolbar : public QToolBar {
    Q_OBJECT
public:
    NavigationToolbar(QCustomPlot* plot, QWidget* parent);

    // The actions' names and tooltips in the language of `t`.
    void retranslate(const Translator& t);

    // A fresh drawing: the given view (the whole data) becomes the home of a new history.
    void reset_history(const QCPRange& home_x, const QCPRange& home_y);
    // Records the current view after the user changed it.
    void push_current_view();
    // Records the view after a wheel step over `target` (an axis, or the plot
    // area of a pane): the steps of one burst, over one target with no pause
    // between them and nothing else recorded meanwhile, are one entry.
    void record_wheel_step(const void* target);
    // The X range of the history's first view: the whole data as drawn.
    const QCPRange& home_x() const { return history_.front().x; }
    // The plots stacked below the toolbar's own (top first), whose value axes
    // each view keeps too; none unless told.
    void follow_lower_panes(std::function<std::vector<QCustomPlot*>()> lower) { lower_panes_ = std::move(lower); }

    QAction* home_action = nullptr;
    QAction* back_action = nullptr;
    QAction* forward_action = nullptr;
    QAction* pan_action = nullptr;
    QAction* zoom_action = nullptr;
    QAction* save_action = nullptr;

signals:
    void save_requested();

private:
    // The X axis is shared; every pane's value axes, left and right, are its own.
    struct Values {
        QCPRange y, y2;
        bool operator==(const Values&) const = default;
    };
    struct View {
        QCPRange x;
        std::vector<Values> panes;  // the toolbar's own plot first
        bool operator==(const View& other) const { return x == other.x && panes == other.panes; }
    };
    std::vector<QCustomPlot*> plots() const;
    View current_view() const;
    void go_to(std::size_t index);

    QCustomPlot* plot_;
    std::vector<View> history_;
    std::size_t position_ = 0;
    std::function<std::vector<QCustomPlot*>()> lower_panes_;
    // The wheel burst the entry at position_ records, if it does.
    const void* burst_target_ = nullptr;
    QElapsedTimer last_wheel_step_;
};

} // namespace veltaro::ui
