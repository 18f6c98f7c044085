// The right-hand value axis: curves put there through the chart menu or their
// legend entry, the ranges of both axes, and how long the choice lasts.
#include <QMenu>
#include <QTest>
#include <fstream>
#include <iterator>
#include <qcustomplot.h>

#include "ui/chart/CurveLegendItem.h"
#include "ui/support/AppFixture.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Three curves of very different sizes over five seconds.
const char* SIZES = "Time_s;a;b;c\n"
                    "0;1;10;1000\n"
                    "1;1,25;12,5;1250\n"
                    "2;1,5;15;1500\n"
                    "3;1,75;17,5;1750\n"
                    "4;2;20;2000\n";

// The range the chart gives values from `low` to `high`: 5 % of the span beyond each end.
QCPRange padded(double low, double high) { return QCPRange(low - (high - low) * 0.05, high + (high - low) * 0.05); }

bool same(const QCPRange& a, const QCPRange& b) {
    return std::abs(a.lower - b.lower) < 1e-9 * (1 + std::abs(b.lower)) && std::abs(a.upper - b.upper) < 1e-9 * (1 + std::abs(b.upper));
}
QString text_of(const QCPRange& r) { return QString("%1..%2").arg(r.lower).arg(r.upper); }
#define COMPARE_RANGE(actual, expected) QVERIFY2(same(actual, expected), qPrintable(text_of(actual) + " vs " + text_of(expected)))

// The value axis the named curve is drawn against; null when it is not drawn.
QCPAxis* axis_of(AppFixture& f, const QString& name) {
    for (int i = 0; i < plot_of(f)->plottableCount(); ++i)
        if (plot_of(f)->plottable(i)->name() == name) return plot_of(f)->plottable(i)->valueAxis();
    return nullptr;
}

QColor curve_colour(AppFixture& f, const QString& name) {
    for (int i = 0; i < plot_of(f)->plottableCount(); ++i)
        if (plot_of(f)->plottable(i)->name() == name) return plot_of(f)->plottable(i)->pen().color();
    return {};
}

bool curve_shown(AppFixture& f, const QString& name) {
    for (int i = 0; i < plot_of(f)->plottableCount(); ++i)
        if (plot_of(f)->plottable(i)->name() == name) return plot_of(f)->plottable(i)->visible();
    return false;
}

// Ticks or unticks a curve in the chart menu's "Rechte Achse" entry.
void toggle_right_in_chart_menu(AppFixture& f, const QString& name) {
    QMenu* menu = open_chart_menu(f);
    QAction* entry = menu_entry(menu, "Rechte Achse");
    QVERIFY(entry && entry->menu());
    QAction* item = menu_entry(entry->menu(), name);
    QVERIFY2(item && item->isCheckable(), qPrintable(name));
    item->trigger();
    menu->hide();
    AppFixture::settle();
}

// A right-button press on a curve's legend entry opens that entry's menu.
QMenu* open_legend_menu(AppFixture& f, const QString& name) {
    lay_out(f);
    QCPLegend* legend = plot_of(f)->legend;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i));
        if (!item || item->plottable()->name() != name) continue;
        QTest::mousePress(plot_of(f), Qt::RightButton, {}, item->rect().center());
        QTest::mouseRelease(plot_of(f), Qt::RightButton, {}, item->rect().center());
        AppFixture::settle();
        return f.app->chart_tab->plot_context_menu;
    }
    return nullptr;
}

} // namespace

class RightAxisTest : public QObject {
    Q_OBJECT
private slots:
    void curves_on_the_right_get_their_own_range() {
        AppFixture f;
        f.open(f.write("sizes.csv", SIZES));
        click_y(f, "c");
        QCustomPlot* p = plot_of(f);
        QCOMPARE(graph_names(f), QStringList({"a", "b", "c"}));
        QVERIFY(!p->yAxis2->visible());
        COMPARE_RANGE(p->yAxis->range(), padded(1, 2000));

        for (QCPAxis* axis : {p->yAxis, p->yAxis2}) QCOMPARE(axis->labelColor(), QColor(Qt::black));
        toggle_right_in_chart_menu(f, "c");
        QVERIFY(p->yAxis2->visible());
        QCOMPARE(axis_of(f, "c"), p->yAxis2);
        QCOMPARE(p->yAxis2->label(), QString("c"));
        // The axis of one curve is written in its colour; the left one, of two curves, stays black.
        const QColor c_colour = curve_colour(f, "c");
        QCOMPARE(p->yAxis2->labelColor(), c_colour);
        QCOMPARE(p->yAxis2->tickLabelColor(), c_colour);
        QCOMPARE(p->yAxis->labelColor(), QColor(Qt::black));
        QCOMPARE(p->yAxis->label(), QString("Wert"));
        COMPARE_RANGE(p->yAxis2->range(), padded(1000, 2000));
        COMPARE_RANGE(p->yAxis->range(), padded(1, 20));

        // The legend entry's own menu moves the next one; the title lists both.
        QMenu* menu = open_legend_menu(f, "b");
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), QString("Rechte Achse"));
        QAction* right = menu_entry(menu, "Rechte Achse");
        QVERIFY(right && right->isCheckable() && !right->isChecked());
        right->trigger();
        menu->hide();
        AppFixture::settle();
        QCOMPARE(p->yAxis2->label(), QString("b, c"));
        QCOMPARE(p->yAxis2->labelColor(), QColor(Qt::black));
        QCOMPARE(p->yAxis->labelColor(), curve_colour(f, "a"));
        QCOMPARE(p->yAxis->tickLabelColor(), curve_colour(f, "a"));
        QVERIFY2(curve_shown(f, "b"), "a right click on a legend entry does not hide its curve");
        COMPARE_RANGE(p->yAxis2->range(), padded(10, 2000));
        COMPARE_RANGE(p->yAxis->range(), padded(1, 2));
        QVERIFY(open_legend_menu(f, "b")->actions().first()->isChecked());
        f.app->chart_tab->plot_context_menu->hide();

        // Hiding a curve frames the axis it was on anew, the other stays.
        click_legend(f, "c", true);
        COMPARE_RANGE(p->yAxis2->range(), padded(10, 20));
        COMPARE_RANGE(p->yAxis->range(), padded(1, 2));
        choose(f, open_chart_menu(f), "c");
        COMPARE_RANGE(p->yAxis2->range(), padded(10, 2000));

        // The readout tells the curve's own value wherever it is drawn.
        f.app->chart().pointer().set_readout_all_series(false);
        lay_out(f);
        hover(f, QPoint(int(p->xAxis->coordToPixel(2)), int(p->yAxis2->coordToPixel(1500))));
        QVERIFY(f.app->chart().readout().shown());
        QCOMPARE(QString::fromStdString(f.app->chart().readout().anchor()), QString("c"));
        QVERIFY2(f.app->chart().readout().box()->text().endsWith("Wert: 1500"),
                 qPrintable(f.app->chart().readout().box()->text()));

        // Back to the left: the right axis goes when its last curve leaves.
        toggle_right_in_chart_menu(f, "b");
        toggle_right_in_chart_menu(f, "c");
        QVERIFY(!p->yAxis2->visible());
        COMPARE_RANGE(p->yAxis->range(), padded(1, 2000));
        QCOMPARE(p->yAxis->labelColor(), QColor(Qt::black));
    }

    void the_choice_lasts_while_the_curve_is_drawn_from_the_same_file() {
        AppFixture f;
        std::string file = f.write("sizes.csv", SIZES);
        f.open(file);
        click_y(f, "c");
        toggle_right_in_chart_menu(f, "c");
        QCustomPlot* p = plot_of(f);

        // Another Y column or another language redraws: c stays on the right.
        click_y(f, "a");
        QCOMPARE(graph_names(f), QStringList({"b", "c"}));
        QCOMPARE(axis_of(f, "c"), p->yAxis2);
        f.app->_set_language("en");
        AppFixture::settle();
        QCOMPARE(axis_of(f, "c"), p->yAxis2);
        QCOMPARE(p->yAxis->label(), QString("Value"));
        f.app->_set_language("de");
        AppFixture::settle();

        // A curve that left the chart comes back on the left.
        click_y(f, "c");
        QVERIFY(!p->yAxis2->visible());
        click_y(f, "c");
        QCOMPARE(axis_of(f, "c"), p->yAxis);
        QVERIFY(!p->yAxis2->visible());

        // The same file read again keeps the choice; another file starts with
        // every curve on the left, even with the same columns.
        toggle_right_in_chart_menu(f, "c");
        f.open(file);
        QCOMPARE(axis_of(f, "c"), p->yAxis2);
        f.open(f.write("sizes2.csv", SIZES));
        QVERIFY(!p->yAxis2->visible());
        QVERIFY(p->plottableCount() > 0);
        for (int i = 0; i < p->plottableCount(); ++i) QCOMPARE(p->plottable(i)->valueAxis(), p->yAxis);
    }

    void the_exported_picture_shows_both_axes() {
        AppFixture f;
        f.open(f.write("sizes.csv", SIZES));
        toggle_right_in_chart_menu(f, "b");
        std::string svg = f.dir.path().string() + "/bild.svg";
        f.dialogs->save_answers.push_back(QString::fromStdString(svg));
        QTest::mouseClick(f.app->controls->export_png_button_left, Qt::LeftButton);
        AppFixture::settle();
        std::ifstream in(svg);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The left axis's ticks (1 to 2) and title, the right axis's ticks (10 to 20) and title.
        for (const char* shown : {">Wert<", ">1.2<", ">b<", ">12<", ">18<"})
            QVERIFY2(text.find(shown) != std::string::npos, shown);
    }
};

QTEST_MAIN(RightAxisTest)
#include "RightAxisTest.moc"
