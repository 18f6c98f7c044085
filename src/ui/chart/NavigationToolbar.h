#pragma once
// The chart's navigation toolbar: home, back, forward, pan, zoom box and save,
// with a history of views for back and forward as users of such toolbars know
// it, drawn with the program's own icons and named in the window's language.
// What the pointer does with the pan and zoom-box tools is the chart pointer's.
#include <QToolBar>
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

    QAction* home_action = nullptr;
    QAction* back_action = nullptr;
    QAction* forward_action = nullptr;
    QAction* pan_action = nullptr;
    QAction* zoom_action = nullptr;
    QAction* save_action = nullptr;

signals:
    void save_requested();

private:
    // The right-hand value axis travels with the left one.
    struct View {
        QCPRange x, y, y2;
    };
    void go_to(std::size_t index);

    QCustomPlot* plot_;
    std::vector<View> history_;
    std::size_t position_ = 0;
};

} // namespace veltaro::ui
