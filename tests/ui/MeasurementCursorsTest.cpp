// The measurement cursors through the window: turned on by the menu or the
// key C, dragged along the rows, and the table of what they read.
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <qcustomplot.h>

#include "support/FlightLog.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/table/TableTab.h"
#include "ui/support/AppFixture.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {


QTableWidget* table_of(AppFixture& f) { return f.app->chart_tab->cursor_table; }
QString cell(AppFixture& f, int row, int column) {
    QTableWidgetItem* item = table_of(f)->item(row, column);
    return item ? item->text() : QString("<none>");
}
QStringList row_texts(AppFixture& f, int row) {
    QStringList out;
    for (int c = 0; c < table_of(f)->columnCount(); ++c) out << cell(f, row, c);
    return out;
}
QString heading(AppFixture& f, int column) { return table_of(f)->horizontalHeaderItem(column)->text(); }

// Presses on a cursor's line, moves to `to_x` and lets go, as a user drags it.
void drag_cursor(AppFixture& f, bool b, double to_x) {
    lay_out(f);
    QCustomPlot* p = plot_of(f);
    const int y = p->axisRect()->rect().center().y();
    const QPoint from(f.app->chart().cursors().line_pixel(b), y), to(int(p->xAxis->coordToPixel(to_x)), y);
    send_mouse(p, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send_mouse(p, QEvent::MouseMove, QPoint((from.x() + to.x()) / 2, y));
    send_mouse(p, QEvent::MouseMove, to);
    send_mouse(p, QEvent::MouseButtonRelease, to, Qt::LeftButton);
    AppFixture::settle();
}

} // namespace

// The log's voltage is (480 + i % 9) / 100 and its quality 90 + i % 7 in row i.
class MeasurementCursorsTest : public QObject {
    Q_OBJECT
private slots:
    void cursors_read_a_log_between_two_rows() {
        AppFixture f;
        f.open(f.write("flight.log", steady_flight_log(50)));
        QVERIFY(!table_of(f)->isVisible());
        QTest::keyClick(plot_of(f), Qt::Key_C);
        AppFixture::settle();
        QVERIFY(f.app->chart().cursors().on());
        QVERIFY(table_of(f)->isVisible());
        QVERIFY(menu_entry(open_chart_menu(f), "Messcursor")->isChecked());
        f.app->chart_tab->plot_context_menu->hide();

        drag_cursor(f, false, 0.52);  // row 5 at 0.5 s
        drag_cursor(f, true, 1.98);   // row 20 at 2.0 s
        QCOMPARE(f.app->chart().cursors().row_a(), std::optional<std::size_t>(5));
        QCOMPARE(f.app->chart().cursors().row_b(), std::optional<std::size_t>(20));
        QCOMPARE(heading(f, 0), QString("Größe"));
        QCOMPARE(heading(f, 6), QString("Mittelwert"));
        QCOMPARE(heading(f, 7), QString("Effektivwert"));
        QCOMPARE(heading(f, 8), QString("Std.-Abw."));
        QCOMPARE(heading(f, 9), QString("Spitze-Spitze"));
        QCOMPARE(heading(f, 10), QString("Integral (·s)"));
        QCOMPARE(row_texts(f, 0), QStringList({"Time_from_start_s", "0.5", "2", "1.5", "", "", "", "", "", "", ""}));
        // The statistics of rows 5 to 20, computed here on their own.
        auto stats = [](auto value) {
            double sum = 0, squares = 0, area = 0;
            for (int i = 5; i <= 20; ++i) {
                sum += value(i);
                squares += value(i) * value(i);
                if (i > 5) area += 0.5 * (value(i - 1) + value(i)) * 0.1;  // 100 ms apart
            }
            const double mean = sum / 16;
            double deviations = 0;
            for (int i = 5; i <= 20; ++i) deviations += (value(i) - mean) * (value(i) - mean);
            auto g6 = [](double v) { return QString::asprintf("%.6g", v); };
            return QStringList({g6(mean), g6(std::sqrt(squares / 16)), g6(std::sqrt(deviations / 16))}) << g6(area);
        };
        const QStringList u = stats([](int i) { return (480 + i % 9) / 100.0; });
        const QStringList q = stats([](int i) { return double(90 + i % 7); });
        auto g6 = [](double v) { return QString::asprintf("%.6g", v); };
        QCOMPARE(row_texts(f, 1), QStringList({"Rx | U Rx (V)", "4.85", "4.82", g6(4.82 - 4.85), "4.8", "4.88", u[0], u[1],
                                               u[2], g6(4.88 - 4.8), u[3]}));
        QCOMPARE(row_texts(f, 2), QStringList({"Rx | Q (%)", "95", "96", "1", "90", "96", q[0], q[1], q[2], "6", q[3]}));

        // A hidden curve leaves the table; the language switch reaches it.
        click_legend(f, "Rx | Q (%)", true);
        QCOMPARE(table_of(f)->rowCount(), 2);
        f.app->_set_language("en");
        AppFixture::settle();
        QCOMPARE(heading(f, 6), QString("Mean"));
        QCOMPARE(f.app->chart().cursors().row_b(), std::optional<std::size_t>(20));

        // With the zoom tool chosen a drag from a cursor line is the zoom box's.
        f.app->chart_tab->toolbar->zoom_action->setChecked(true);
        drag_cursor(f, false, 4.0);
        QCOMPARE(f.app->chart().cursors().row_a(), std::optional<std::size_t>(5));
        QVERIFY(plot_of(f)->xAxis->range().upper < 4.5);
        f.app->chart_tab->toolbar->zoom_action->setChecked(false);

        // With the click readout on (hover off) the cursors still move.
        f.app->chart().pointer().set_readout_on_click(true);
        drag_cursor(f, true, plot_of(f)->xAxis->range().lower + 0.1);
        QVERIFY(f.app->chart().cursors().row_b() != std::optional<std::size_t>(20));

        // The key C turns them off; a new file leaves none behind.
        QTest::keyClick(plot_of(f), Qt::Key_C);
        QVERIFY(!f.app->chart().cursors().on());
        QTest::keyClick(plot_of(f), Qt::Key_C);
        QVERIFY(f.app->chart().cursors().on());
        f.open(f.write("zwei.log", steady_flight_log(50)));
        QVERIFY(!f.app->chart().cursors().on());
        QVERIFY(!table_of(f)->isVisible());
    }

    void a_drag_draws_the_cursors_alone() {
        AppFixture f;
        QTest::qWait(300); // the chart pane takes its place a moment after the window shows
        f.open(f.write("flight.log", steady_flight_log(50)));
        QTest::keyClick(plot_of(f), Qt::Key_C);
        AppFixture::settle();
        lay_out(f);
        QCustomPlot* p = plot_of(f);
        // The readout follows the pointer along; its first showing makes its items.
        hover(f, p->axisRect()->rect().center());
        const QImage before = p->grab().toImage();
        int full_drawings = 0;
        QObject::connect(p, &QCustomPlot::beforeReplot, [&full_drawings] { ++full_drawings; });
        const int y = p->axisRect()->rect().center().y();
        const QPoint from(f.app->chart().cursors().line_pixel(false), y), to(int(p->xAxis->coordToPixel(0.52)), y);
        send_mouse(p, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send_mouse(p, QEvent::MouseMove, to);
        AppFixture::settle();
        QCOMPARE(f.app->chart().cursors().row_a(), std::optional<std::size_t>(5));
        QCOMPARE(full_drawings, 0);
        const QImage dragged = p->grab().toImage();
        QVERIFY(dragged != before);
        send_mouse(p, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        AppFixture::settle();
        // What the drag painted is what a whole drawing paints.
        lay_out(f);
        QCOMPARE(p->grab().toImage(), dragged);
    }

    void the_key_c_works_wherever_the_focus_is_but_in_a_text_entry() {
        AppFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.app.get()));
        f.open(f.write("flight.log", steady_flight_log(50)));
        // The X combo, used last, keeps the focus: the case that once needed a click on the chart.
        pick_x(f, f.app->controls->x_combo->currentText());
        QWidget* focus_places[] = {f.app->controls->x_combo, f.app.get(), f.app->controls->y_list,
                                   f.app->chart_tab->plot, f.app->table_tab->tree};
        for (QWidget* w : focus_places) {
            const QByteArray where(w->metaObject()->className());
            w->setFocus();
            QTest::keyClick(w, Qt::Key_C);
            AppFixture::settle();
            QVERIFY2(f.app->chart().cursors().on(), where);
            QVERIFY2(table_of(f)->isVisible(), where);
            QTest::keyClick(w, Qt::Key_C);
            AppFixture::settle();
            QVERIFY2(!f.app->chart().cursors().on(), where);
        }
        // The Y search types its "c" and leaves the cursors alone.
        QLineEdit* search = f.app->controls->y_search_entry;
        search->setFocus();
        QTest::keyClick(search, Qt::Key_C);
        AppFixture::settle();
        QCOMPARE(search->text(), QString("c"));
        QVERIFY(!f.app->chart().cursors().on());
    }

    void redraws_with_the_cursors_on_keep_the_chart_s_own_items() {
        // A redraw empties the plot and makes its items anew; the cursors'
        // earlier items are gone then, and a new item may take the very
        // address one of them had: removing that one again removed a label of
        // the chart's own, which the next layout wrote to after it was freed.
        AppFixture f;
        f.open(f.write("flight.log", steady_flight_log(50)));
        choose(f, open_chart_menu(f), "Messcursor");
        const int items = plot_of(f)->itemCount();
        for (int i = 0; i < 30; ++i) {
            click_y(f, "Rx | Q (%)");
            click_y(f, "Rx | Q (%)");
            QCOMPARE(plot_of(f)->itemCount(), items);
        }
    }

    void a_date_time_axis_gives_seconds() {
        AppFixture f;
        std::string csv = "Datum;Uhrzeit;Wert\n";
        for (int i = 0; i < 10; ++i)
            csv += "2024-05-01;12:00:" + QString::asprintf("%02d", 2 * i).toStdString() + ";" + std::to_string(i * i) + "\n";
        f.open(f.write("uhr.csv", csv));
        QVERIFY(f.app->chart().x_is_datetime());
        choose(f, open_chart_menu(f), "Messcursor");
        QVERIFY(f.app->chart().cursors().on());
        const auto& x = f.app->chart().shared_x();
        drag_cursor(f, false, x[1]);
        drag_cursor(f, true, x[4]);
        QCOMPARE(row_texts(f, 0), QStringList({f.app->controls->x_combo->currentText(), "2024-05-01 12:00:02",
                                               "2024-05-01 12:00:08", "6 s", "", "", "", "", "", "", ""}));
        // 1, 4, 9, 16 two seconds apart: the integral runs over seconds.
        QCOMPARE(row_texts(f, 1), QStringList({"Wert", "1", "16", "15", "1", "16", "7.5", "9.40744", "5.67891", "15", "43"}));
    }
};

QTEST_MAIN(MeasurementCursorsTest)
#include "MeasurementCursorsTest.moc"
