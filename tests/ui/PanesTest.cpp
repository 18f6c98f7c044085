// Panes stacked over one X axis: curves moved between them through their
// legend entries, the shared zoom, aligned plot areas, the border between
// them, the picture of the whole stack and the menu's texts in every language.
#include <QAbstractButton>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <qcustomplot.h>

#include "ui/chart/ChartController.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/support/AppFixture.h"
#include "support/SecondsCsv.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Three curves over 0..20 s whose numbers differ in width, so that the value
// axes need margins of different widths.
std::string three_curves_csv() {
    return seconds_csv({"a", "b", "c"}, 20, [](int i) { return std::vector<long long>{i, 100000 * i, i % 5}; });
}

std::vector<ui::ChartPlot*> panes(AppFixture& f) { return f.app->chart().pane_plots(); }

void lay_out_all(AppFixture& f) {
    for (ui::ChartPlot* p : panes(f)) p->replot(QCustomPlot::rpImmediateRefresh);
}

QStringList names_in(QCustomPlot* p) {
    QStringList names;
    for (int i = 0; i < p->plottableCount(); ++i) names << p->plottable(i)->name();
    return names;
}

// A right-button press on a curve's legend entry in whichever pane shows it.
QMenu* open_legend_menu(AppFixture& f, const QString& name) {
    lay_out_all(f);
    for (ui::ChartPlot* p : panes(f)) {
        for (int i = 0; i < p->legend->itemCount(); ++i) {
            auto* item = qobject_cast<QCPPlottableLegendItem*>(p->legend->item(i));
            if (!item || item->plottable()->name() != name) continue;
            QTest::mousePress(p, Qt::RightButton, {}, item->rect().center());
            QTest::mouseRelease(p, Qt::RightButton, {}, item->rect().center());
            AppFixture::settle();
            return f.app->chart_tab->plot_context_menu;
        }
    }
    return nullptr;
}

void choose_for(AppFixture& f, const QString& curve, const QString& entry) {
    QMenu* menu = open_legend_menu(f, curve);
    QVERIFY2(menu && menu->isVisible(), qPrintable(curve));
    choose(f, menu, entry);
}

QString colour_of(QCustomPlot* p, const QString& name) {
    for (int i = 0; i < p->plottableCount(); ++i)
        if (p->plottable(i)->name() == name) return p->plottable(i)->pen().color().name();
    return {};
}

} // namespace

class PanesTest : public QObject {
    Q_OBJECT
private slots:
    void a_curve_moves_into_a_new_pane_and_back_through_its_legend_entry() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        click_y(f, "c");
        QCOMPARE(graph_names(f), QStringList({"a", "b", "c"}));
        lay_out_all(f);
        const QImage one_pane = plot_of(f)->grab().toImage();

        choose_for(f, "b", "In neues Diagramm");
        QCOMPARE(int(panes(f).size()), 2);
        ui::ChartPlot* top = panes(f)[0];
        ui::ChartPlot* low = panes(f)[1];
        QCOMPARE(names_in(top), QStringList({"a", "c"}));
        QCOMPARE(names_in(low), QStringList({"b"}));
        // A moved curve keeps its colour.
        QCOMPARE(colour_of(low, "b"), QString("#ff7f0e"));
        QCOMPARE(f.app->chart().last_plot_columns(), (std::vector<std::string>{"a", "b", "c"}));
        lay_out_all(f);
        // One X axis: the title on top, the tick labels and X title at the bottom,
        // the plot areas exactly above each other whatever their number widths.
        QCOMPARE(top->title_text(), QString("drei.csv"));
        QVERIFY(!top->xAxis->tickLabels() && top->xAxis->label().isEmpty());
        QVERIFY(low->xAxis->tickLabels());
        QCOMPARE(low->xAxis->label(), QString("Zeit (s)"));
        QCOMPARE(top->axisRect()->left(), low->axisRect()->left());
        QCOMPARE(top->axisRect()->right(), low->axisRect()->right());
        QVERIFY(low->legend->visible());

        // A right axis in one pane widens that pane's right margin: the others
        // follow once their repaints have run, whatever their order.
        choose_for(f, "c", "Rechte Achse");
        QVERIFY(top->yAxis2->visible() && !low->yAxis2->visible());
        QCOMPARE(top->axisRect()->left(), low->axisRect()->left());
        QCOMPARE(top->axisRect()->right(), low->axisRect()->right());
        choose_for(f, "c", "Rechte Achse");

        // The lower pane's entry offers the pane above and the pane's removal.
        QMenu* menu = open_legend_menu(f, "b");
        QVERIFY(menu_entry(menu, "In Diagramm 1"));
        QVERIFY2(!menu_entry(menu, "In Diagramm 2"), "not the pane it is in");
        menu->hide();
        choose_for(f, "b", "Diagramm entfernen");
        QCOMPARE(int(panes(f).size()), 1);
        QCOMPARE(graph_names(f), QStringList({"a", "b", "c"}));
        // The chart gets its whole height back once the splitter has laid out again.
        QTRY_COMPARE(plot_of(f)->size(), one_pane.size());
        lay_out_all(f);
        QCOMPARE(plot_of(f)->grab().toImage(), one_pane);
    }

    void the_panes_share_the_zoom_and_the_table_follows() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        choose_for(f, "b", "In neues Diagramm");
        ui::ChartPlot* top = panes(f)[0];
        ui::ChartPlot* low = panes(f)[1];
        lay_out_all(f);
        const QCPRange home = top->xAxis->range();
        // The wheel over the lower pane zooms the shared axis; the active range follows.
        wheel_on(low, low->axisRect()->rect().center(), 120, 2);
        QVERIFY(top->xAxis->range().size() < home.size());
        QCOMPARE(low->xAxis->range(), top->xAxis->range());
        QVERIFY(f.app->chart_tab->active_range_label->text() != QString("Aktiver Bereich: voller Bereich"));

        // Home brings every pane back.
        f.app->chart_tab->toolbar->home_action->trigger();
        AppFixture::settle();
        QCOMPARE(low->xAxis->range(), home);
    }

    void a_new_column_joins_the_pane_last_clicked() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        choose_for(f, "b", "In neues Diagramm");
        ui::ChartPlot* low = panes(f)[1];
        QTest::mouseClick(low, Qt::LeftButton, {}, low->axisRect()->rect().center());
        AppFixture::settle();
        click_y(f, "c");
        QCOMPARE(names_in(panes(f)[0]), QStringList({"a"}));
        QCOMPARE(names_in(panes(f)[1]), QStringList({"b", "c"}));
    }

    void every_pane_answers_the_pointer() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        choose_for(f, "b", "In neues Diagramm");
        lay_out_all(f);
        ui::ChartPlot* top = panes(f)[0];
        ui::ChartPlot* low = panes(f)[1];
        const ui::PointReadout& readout = f.app->chart().readout();
        auto at = [](ui::ChartPlot* p, double x) {
            return QPoint(int(p->xAxis->coordToPixel(x)), p->axisRect()->rect().center().y());
        };

        // The readout shows in the pane under the pointer, telling its curves,
        // and its line marks the same X in every pane.
        send_mouse(low, QEvent::MouseMove, at(low, 10));
        AppFixture::settle();
        QCOMPARE(readout.pane(), std::optional<std::size_t>(1));
        QVERIFY2(readout.box()->text().contains("b: 1e+06"), qPrintable(readout.box()->text()));
        QVERIFY(!readout.box()->text().contains("a:"));
        QVERIFY(readout.has_line_in(0) && readout.has_line_in(1));
        send_mouse(top, QEvent::MouseMove, at(top, 4));
        AppFixture::settle();
        QCOMPARE(readout.pane(), std::optional<std::size_t>(0));
        QVERIFY2(readout.box()->text().contains("a: 4"), qPrintable(readout.box()->text()));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(top, &leave);
        QVERIFY(!readout.shown() && !readout.has_line_in(1));

        // The cursors run through every pane and read the curves of all of them.
        QTest::keyClick(top, Qt::Key_C);
        AppFixture::settle();
        QCOMPARE(int(f.app->chart().cursors().panes_with_lines()), 2);
        QTableWidget* table = f.app->chart_tab->cursor_table;
        QStringList read;
        for (int r = 0; r < table->rowCount(); ++r) read << table->item(r, 0)->text();
        QCOMPARE(read, QStringList({"Time_s", "a", "b"}));
        // A cursor is dragged from the lower pane.
        const std::optional<std::size_t> before = f.app->chart().cursors().row_a();
        const QPoint grab(f.app->chart().cursors().line_pixel(false), low->axisRect()->rect().center().y());
        QTest::mousePress(low, Qt::LeftButton, {}, grab);
        QTest::mouseMove(low, at(low, 2));
        QTest::mouseRelease(low, Qt::LeftButton, {}, at(low, 2));
        AppFixture::settle();
        QCOMPARE(f.app->chart().cursors().row_a(), std::optional<std::size_t>(2));
        QVERIFY(before != f.app->chart().cursors().row_a());
        f.app->chart().set_cursors(false);

        // The pan tool drags the shared X axis from the lower pane, and back undoes it.
        ui::NavigationToolbar* toolbar = f.app->chart_tab->toolbar;
        toolbar->pan_action->setChecked(true);
        const QCPRange home = top->xAxis->range();
        QTest::mousePress(low, Qt::LeftButton, {}, at(low, 10));
        QTest::mouseMove(low, at(low, 8));
        QTest::mouseRelease(low, Qt::LeftButton, {}, at(low, 8));
        AppFixture::settle();
        QVERIFY2(top->xAxis->range().lower > home.lower + 1, qPrintable(QString::number(top->xAxis->range().lower)));
        QCOMPARE(low->xAxis->range(), top->xAxis->range());
        toolbar->back_action->trigger();
        AppFixture::settle();
        QCOMPARE(top->xAxis->range(), home);
        QCOMPARE(low->xAxis->range(), home);

        // So does the zoom box drawn in the lower pane.
        toolbar->zoom_action->setChecked(true);
        const int y = low->axisRect()->rect().center().y();
        QTest::mousePress(low, Qt::LeftButton, {}, QPoint(at(low, 5).x(), y - 10));
        QTest::mouseMove(low, QPoint(at(low, 10).x(), y + 10));
        QTest::mouseRelease(low, Qt::LeftButton, {}, QPoint(at(low, 10).x(), y + 10));
        AppFixture::settle();
        QVERIFY2(std::abs(top->xAxis->range().lower - 5) < 0.2 && std::abs(top->xAxis->range().upper - 10) < 0.2,
                 qPrintable(QString("%1..%2").arg(top->xAxis->range().lower).arg(top->xAxis->range().upper)));
        QCOMPARE(low->xAxis->range(), top->xAxis->range());
        toolbar->back_action->trigger();
        AppFixture::settle();
        QCOMPARE(top->xAxis->range(), home);
    }

    void a_curve_moves_by_dragging_its_legend_entry_onto_another_pane() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        click_y(f, "c");
        choose_for(f, "c", "In neues Diagramm");
        lay_out_all(f);
        ui::ChartPlot* top = panes(f)[0];
        ui::ChartPlot* low = panes(f)[1];
        auto entry_of = [](ui::ChartPlot* p, const QString& name) {
            for (int i = 0; i < p->legend->itemCount(); ++i)
                if (auto* item = qobject_cast<QCPPlottableLegendItem*>(p->legend->item(i)))
                    if (item->plottable()->name() == name) return item->rect().center();
            return QPoint();
        };
        // The pointer goes down on the entry in the top pane, moves in steps
        // and lets go over the lower pane: the press's pane gets every event.
        auto drag = [](ui::ChartPlot* from, QPoint start, QPoint end) {
            QTest::mousePress(from, Qt::LeftButton, {}, start);
            for (int step = 1; step <= 4; ++step) QTest::mouseMove(from, start + (end - start) * step / 4);
            QTest::mouseRelease(from, Qt::LeftButton, {}, end);
            AppFixture::settle();
        };
        const QPoint over_low = top->mapFromGlobal(low->mapToGlobal(low->axisRect()->rect().center()));
        drag(top, entry_of(top, "a"), over_low);
        QCOMPARE(int(panes(f).size()), 2);
        QCOMPARE(names_in(panes(f)[0]), QStringList({"b"}));
        QCOMPARE(names_in(panes(f)[1]), QStringList({"a", "c"}));

        // Let go over its own pane, or outside the chart, the entry stays, and
        // its curve stays shown: a drag is no click.
        lay_out_all(f);
        const QPoint b_entry = entry_of(panes(f)[0], "b");
        drag(panes(f)[0], b_entry, panes(f)[0]->axisRect()->rect().center());
        drag(panes(f)[0], b_entry, b_entry + QPoint(0, -panes(f)[0]->height()));
        QCOMPARE(names_in(panes(f)[0]), QStringList({"b"}));
        QVERIFY(panes(f)[0]->plottable(0)->visible());
        // A click on the entry still hides its curve.
        QTest::mouseClick(panes(f)[0], Qt::LeftButton, {}, b_entry);
        AppFixture::settle();
        QVERIFY(!panes(f)[0]->plottable(0)->visible());
    }

    void the_border_between_panes_resizes_them() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        choose_for(f, "b", "In neues Diagramm");
        QSplitter* split = f.app->chart_tab->pane_split;
        const int top_before = panes(f)[0]->height();
        QSplitterHandle* border = split->handle(1);
        const QPoint grip = border->rect().center();
        QTest::mousePress(border, Qt::LeftButton, {}, grip);
        const QPoint to = grip + QPoint(0, 60);
        QMouseEvent drag(QEvent::MouseMove, QPointF(to), QPointF(border->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(border, &drag);
        QTest::mouseRelease(border, Qt::LeftButton, {}, grip + QPoint(0, 60));
        AppFixture::settle();
        QVERIFY2(std::abs(panes(f)[0]->height() - (top_before + 60)) <= 2,
                 qPrintable(QString("%1 -> %2").arg(top_before).arg(panes(f)[0]->height())));
    }

    void the_picture_holds_the_whole_stack() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        click_y(f, "c");
        choose_for(f, "c", "In neues Diagramm");
        const std::string svg = f.dir.path().string() + "/stapel.svg";
        f.dialogs->save_answers.push_back(QString::fromStdString(svg));
        auto* save = qobject_cast<QAbstractButton*>(
            f.app->chart_tab->toolbar->widgetForAction(f.app->chart_tab->toolbar->save_action));
        QTest::mouseClick(save, Qt::LeftButton);
        AppFixture::settle();
        const std::string text = veltaro::test::read_file(svg);
        for (const char* shown : {">a<", ">b<", ">c<", "drei.csv", "Zeit (s)"})
            QVERIFY2(text.find(shown) != std::string::npos, shown);
    }

    void the_pane_entries_speak_every_language() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        choose_for(f, "b", "In neues Diagramm");
        const std::tuple<const char*, const char*, const char*, const char*> texts[] = {
            {"en", "Into a new chart", "Into chart 1", "Remove chart"},
            {"es", "A un gráfico nuevo", "Al gráfico 1", "Quitar gráfico"},
            {"de", "In neues Diagramm", "In Diagramm 1", "Diagramm entfernen"}};
        for (auto [code, fresh, first, remove] : texts) {
            QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
            AppFixture::settle();
            QVERIFY2(panes(f).size() == 2, "a language switch keeps the panes");
            QMenu* menu = open_legend_menu(f, "b");
            for (const char* entry : {fresh, first, remove}) QVERIFY2(menu_entry(menu, QString::fromUtf8(entry)), entry);
            menu->hide();
        }
    }
};

QTEST_MAIN(PanesTest)
#include "PanesTest.moc"
