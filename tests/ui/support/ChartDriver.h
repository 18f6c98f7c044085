#pragma once
// What a user does to the chart and the Y list, done through the real widgets:
// picking an X axis, clicking list entries, legend entries and menu entries,
// moving the pointer over the plot.
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <qcustomplot.h>

#include "ui/YListWidget.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/support/AppFixture.h"

namespace veltaro::test {

inline QCustomPlot* plot_of(AppFixture& f) { return f.app->chart_tab->plot; }

// Lays the plot out now, so pixel positions of data and legend are final.
inline void lay_out(AppFixture& f) { plot_of(f)->replot(QCustomPlot::rpImmediateRefresh); }

// `steps` wheel notches of `delta` over `plot` at `at`, then the window settles.
inline void wheel_on(QCustomPlot* plot, QPointF at, int delta, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
        QWheelEvent event(at, plot->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &event);
    }
    AppFixture::settle();
}

// The same over the chart's (top) plot.
inline void wheel(AppFixture& f, QPointF at, int delta, int steps = 1) { wheel_on(plot_of(f), at, delta, steps); }

inline QPointF plot_centre(AppFixture& f) { return plot_of(f)->axisRect()->rect().center(); }

inline QString chart_title(AppFixture& f) { return f.app->chart_tab->plot->title_text(); }

inline QStringList graph_names(AppFixture& f) {
    QStringList names;
    for (int i = 0; i < plot_of(f)->plottableCount(); ++i) names << plot_of(f)->plottable(i)->name();
    return names;
}

// The user picks an entry of the X combo box (its popup answers with `activated`).
inline void pick_x(AppFixture& f, const QString& label) {
    QComboBox* combo = f.app->controls->x_combo;
    int index = combo->findText(label);
    QVERIFY2(index >= 0, qPrintable(label));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    AppFixture::settle();
}

inline int y_row(AppFixture& f, const QString& name) {
    for (int i = 0; i < f.app->controls->y_list->count(); ++i)
        if (f.app->controls->y_list->item(i)->text() == "   " + name) return i;
    return -1;
}

// A click on a Y list entry toggles it.
inline void click_y(AppFixture& f, const QString& name, Qt::MouseButton button = Qt::LeftButton) {
    int row = y_row(f, name);
    QVERIFY2(row >= 0, qPrintable(name));
    QRect r = f.app->controls->y_list->visualItemRect(f.app->controls->y_list->item(row));
    QTest::mouseClick(f.app->controls->y_list->viewport(), button, {}, r.center());
    AppFixture::settle();
}

inline QStringList selected_y(AppFixture& f) {
    QStringList names;
    for (const std::string& n : f.app->_get_selected_y_cols()) names << QString::fromStdString(n);
    return names;
}

inline QPoint data_to_pixel(AppFixture& f, double x, double y) {
    return QPoint(int(plot_of(f)->xAxis->coordToPixel(x)), int(plot_of(f)->yAxis->coordToPixel(y)));
}

inline void send_mouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::NoButton) {
    Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The pointer moves to a spot of the plot widget; the readout runs at idle time.
inline void hover(AppFixture& f, const QPoint& pos) {
    send_mouse(plot_of(f), QEvent::MouseMove, pos);
    AppFixture::settle();
}

inline void left_click_plot(AppFixture& f, const QPoint& pos) {
    QTest::mouseClick(plot_of(f), Qt::LeftButton, {}, pos);
    AppFixture::settle();
}

// Opens the chart's pop-up menu with a right-button press in the plot area.
inline QMenu* open_chart_menu(AppFixture& f) {
    lay_out(f);
    QTest::mousePress(plot_of(f), Qt::RightButton, {}, plot_of(f)->axisRect()->rect().center());
    QTest::mouseRelease(plot_of(f), Qt::RightButton, {}, plot_of(f)->axisRect()->rect().center());
    AppFixture::settle();
    return f.app->chart_tab->plot_context_menu;
}

inline QAction* menu_entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Chooses an entry of the open chart menu, which then closes.
inline void choose(AppFixture& f, QMenu* menu, const QString& text) {
    QAction* a = menu_entry(menu, text);
    QVERIFY2(a, qPrintable(text));
    a->trigger();
    menu->hide();
    AppFixture::settle();
}

// The legend entry of the curve `name`, or null.
inline ui::CurveLegendItem* legend_item(AppFixture& f, const QString& name) {
    QCPLegend* legend = plot_of(f)->legend;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = dynamic_cast<ui::CurveLegendItem*>(legend->item(i)))
            if (item->curve()->name() == name) return item;
    return nullptr;
}

// Clicks the legend entry of a curve: on its line sample or on its text.
inline void click_legend(AppFixture& f, const QString& name, bool on_text) {
    lay_out(f);
    QCPLegend* legend = plot_of(f)->legend;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i));
        if (!item || item->plottable()->name() != name) continue;
        QRect r = item->rect();
        int icon = legend->iconSize().width();
        QPoint at(on_text ? r.left() + icon + legend->iconTextPadding() + 4 : r.left() + icon / 2, r.center().y());
        QTest::mouseClick(plot_of(f), Qt::LeftButton, {}, at);
        AppFixture::settle();
        return;
    }
    QFAIL(qPrintable("no legend entry " + name));
}

// The lines of the data overview.
inline QStringList overview_lines(AppFixture& f) {
    return f.app->chart_tab->info_text->toPlainText().split('\n');
}

} // namespace veltaro::test
