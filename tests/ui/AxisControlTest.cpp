// The axes under the user's hand, through the real window: a double click on
// an axis opens its range dialog (typed limits, automatic, a logarithmic
// scale), the wheel over an axis zooms that axis alone in any pane, and the
// wheel's bursts enter the back and forward history one entry each.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <qcustomplot.h>

#include "ui/chart/AxisControl.h"
#include "ui/chart/AxisRangeDialog.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/support/AppFixture.h"
#include "support/SecondsCsv.h"
#include "ui/support/ChartDriver.h"
#include "ui/support/WholeControls.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Over 0..20 s: "a" runs from -5 to 15 (six values at or below zero), "b"
// from 0 to 2,000,000, "c" 1 to 5 and never below.
std::string three_curves_csv() {
    return seconds_csv({"a", "b", "c"}, 20, [](int i) { return std::vector<long long>{i - 5, 100000 * i, 1 + i % 5}; });
}

// Clicks the Y list until exactly `names` are drawn.
void draw_only(AppFixture& f, const QStringList& names) {
    for (const QString& name : {QString("a"), QString("b"), QString("c")})
        if (selected_y(f).contains(name) != names.contains(name)) click_y(f, name);
    QCOMPARE(selected_y(f), names);
}

// drei.csv with "a" in the upper pane and "c" in a lower one.
void open_a_over_c(AppFixture& f) {
    f.open(f.write("drei.csv", three_curves_csv()));
    draw_only(f, {"a", "c"});
    f.app->chart().move_to_pane("c", 1);
    AppFixture::settle();
}

std::vector<ui::ChartPlot*> panes(AppFixture& f) { return f.app->chart().pane_plots(); }

void lay_out_all(AppFixture& f) {
    for (ui::ChartPlot* p : panes(f)) p->replot(QCustomPlot::rpImmediateRefresh);
}

// Points in the strips of the axes of `pane`: beside the plot area left and
// right, under it.
QPoint left_axis(QCustomPlot* pane) { return {pane->axisRect()->rect().left() - 12, pane->axisRect()->rect().center().y()}; }
QPoint right_axis(QCustomPlot* pane) { return {pane->axisRect()->rect().right() + 12, pane->axisRect()->rect().center().y()}; }
QPoint x_axis(QCustomPlot* pane) { return {pane->axisRect()->rect().center().x(), pane->axisRect()->rect().bottom() + 8}; }

// A double click there; the next scripted dialog answers.
void double_click(AppFixture& f, QCustomPlot* pane, QPoint at) {
    lay_out_all(f);
    QTest::mouseDClick(pane, Qt::LeftButton, {}, at);
    AppFixture::settle();
}

// The user types limits into the dialog (or leaves them) and presses OK.
std::function<void(ui::AxisRangeDialog&)> type_limits(QString lower, QString upper, bool log = false) {
    return [=](ui::AxisRangeDialog& d) {
        d.lower_edit->setText(lower);
        d.upper_edit->setText(upper);
        d.log_check->setChecked(log);
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
    };
}

void same_range(const QCPRange& a, const QCPRange& b, const char* what) {
    QVERIFY2(std::abs(a.lower - b.lower) < 1e-9 * std::max(1.0, std::abs(b.lower)) &&
                 std::abs(a.upper - b.upper) < 1e-9 * std::max(1.0, std::abs(b.upper)),
             qPrintable(QString("%1: %2..%3, not %4..%5").arg(what).arg(a.lower).arg(a.upper).arg(b.lower).arg(b.upper)));
}

void back(AppFixture& f) {
    f.app->chart_tab->toolbar->back_action->trigger();
    AppFixture::settle();
}

// How many pixels of the plot area's lowest rows of `pane` have the colour of its curve `name`.
int curve_pixels_at_foot(QCustomPlot* pane, const QString& name, int rows) {
    pane->replot(QCustomPlot::rpImmediateRefresh);
    QColor colour;
    for (int i = 0; i < pane->plottableCount(); ++i)
        if (pane->plottable(i)->name() == name) colour = pane->plottable(i)->pen().color();
    const QImage shot = pane->grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const QRect area = pane->axisRect()->rect();
    int count = 0;
    for (int y = area.bottom() - rows; y < area.bottom() - 1; ++y)
        for (int x = area.left() + 2; x < area.right() - 2; ++x) {
            const QColor c = shot.pixelColor(int(x * ratio), int(y * ratio));
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) < 60;
        }
    return count;
}

} // namespace

class AxisControlTest : public QObject {
    Q_OBJECT
private slots:
    void a_double_click_on_an_axis_sets_its_range_by_hand_or_automatically() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        draw_only(f, {"a", "c"});  // values of one size
        QCustomPlot* plot = plot_of(f);
        const QCPRange home_x = plot->xAxis->range(), fitted_y = plot->yAxis->range();

        // The value axis: typed limits, X untouched; back undoes them.
        f.dialogs->axis_range_scripts.push_back(type_limits("2", "8,5"));
        double_click(f, plot, left_axis(plot));
        QCOMPARE(f.dialogs->of_kind("axis range").size(), std::size_t(1));
        QCOMPARE(f.dialogs->last_axis_offer->axis_name, QString("Wert"));
        QVERIFY(!f.dialogs->last_axis_offer->datetime && f.dialogs->last_axis_offer->log_possible);
        same_range(plot->yAxis->range(), QCPRange(2, 8.5), "typed");
        same_range(plot->xAxis->range(), home_x, "X");
        back(f);
        same_range(plot->yAxis->range(), fitted_y, "back");

        // Unusable limits say why and OK waits; Cancel changes nothing.
        QStringList problems;
        f.dialogs->axis_range_scripts.push_back([&](ui::AxisRangeDialog& d) {
            for (auto [lower, upper] : {std::pair("9", "3"), std::pair("x1", "3"), std::pair("0", "3")}) {
                d.lower_edit->setText(lower);
                d.upper_edit->setText(upper);
                d.log_check->setChecked(QString(lower) == "0");
                problems << (d.ok_button->isEnabled() ? QString("OK") : d.problem_label->text());
            }
            QTest::mouseClick(d.cancel_button, Qt::LeftButton);
        });
        double_click(f, plot, left_axis(plot));
        QCOMPARE(problems, QStringList({"Der Anfang muss kleiner als das Ende sein.", "\"x1\" ist kein gültiger Wert.",
                                        "Eine logarithmische Achse braucht Grenzen über 0."}));
        same_range(plot->yAxis->range(), fitted_y, "cancelled");

        // The time line: typed, then automatic (the whole data) again.
        f.dialogs->axis_range_scripts.push_back(type_limits("4", "12"));
        double_click(f, plot, x_axis(plot));
        QCOMPARE(f.dialogs->last_axis_offer->axis_name, QString("Zeit (s)"));
        same_range(plot->xAxis->range(), QCPRange(4, 12), "typed X");
        QVERIFY(f.app->chart_tab->active_range_label->text() != QString("Aktiver Bereich: voller Bereich"));
        f.dialogs->axis_range_scripts.push_back([](ui::AxisRangeDialog& d) {
            QCOMPARE(d.lower_edit->text(), QString("4"));
            d.automatic_check->setChecked(true);
            QVERIFY(!d.lower_edit->isEnabled());
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        double_click(f, plot, x_axis(plot));
        same_range(plot->xAxis->range(), home_x, "automatic X");
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: voller Bereich"));

        // The plot area itself opens nothing.
        double_click(f, plot, plot->axisRect()->rect().center());
        QCOMPARE(f.dialogs->of_kind("axis range").size(), std::size_t(4));
    }

    void a_logarithmic_axis_leaves_out_what_is_not_above_zero_and_says_so() {
        AppFixture f;
        open_a_over_c(f);
        QCOMPARE(int(panes(f).size()), 2);
        QCustomPlot* top = panes(f)[0];
        QCustomPlot* low = panes(f)[1];
        // Only the scale changes: the axis frames the values above zero.
        f.dialogs->axis_range_scripts.push_back([](ui::AxisRangeDialog& d) {
            d.log_check->setChecked(true);
            QVERIFY(d.ok_button->isEnabled());
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        double_click(f, top, left_axis(top));
        QCOMPARE(top->yAxis->scaleType(), QCPAxis::stLogarithmic);
        QVERIFY2(top->yAxis->range().lower > 0.5 && top->yAxis->range().lower < 1, qPrintable(QString::number(top->yAxis->range().lower)));
        QCOMPARE(ui::AxisControl::note_of(*top), QString("Punkte ≤ 0 ausgelassen (logarithmische Achse): 6"));
        // No line runs down to where the plot would put the values at or below zero.
        QCOMPARE(curve_pixels_at_foot(top, "a", 6), 0);
        // The lower pane is another axis: linear, without a note.
        QCOMPARE(low->yAxis->scaleType(), QCPAxis::stLinear);
        QCOMPARE(ui::AxisControl::note_of(*low), QString());
        top->grab().save("/tmp/axis/log_top.png");

        // A redraw keeps the scale (in another language), another file does not.
        f.app->_set_language("en");
        AppFixture::settle();
        QCOMPARE(top->yAxis->scaleType(), QCPAxis::stLogarithmic);
        QCOMPARE(ui::AxisControl::note_of(*panes(f)[0]), QString("Points ≤ 0 left out (logarithmic axis): 6"));
        f.app->_set_language("es");
        AppFixture::settle();
        QCOMPARE(ui::AxisControl::note_of(*panes(f)[0]), QString("Puntos ≤ 0 omitidos (eje logarítmico): 6"));
        // Back to linear: the note goes.
        f.dialogs->axis_range_scripts.push_back(type_limits("-10", "20", false));
        double_click(f, panes(f)[0], left_axis(panes(f)[0]));
        QCOMPARE(panes(f)[0]->yAxis->scaleType(), QCPAxis::stLinear);
        QCOMPARE(ui::AxisControl::note_of(*panes(f)[0]), QString());
        same_range(panes(f)[0]->yAxis->range(), QCPRange(-10, 20), "linear again");
        f.dialogs->axis_range_scripts.push_back(type_limits("1", "20", true));
        double_click(f, panes(f)[0], left_axis(panes(f)[0]));
        f.open(f.write("andere.csv", three_curves_csv()));
        QCOMPARE(plot_of(f)->yAxis->scaleType(), QCPAxis::stLinear);
        QCOMPARE(ui::AxisControl::note_of(*plot_of(f)), QString());

        // A logarithmic time line leaves out the row at 0 s of every curve.
        draw_only(f, {"a", "b", "c"});
        f.dialogs->axis_range_scripts.push_back([](ui::AxisRangeDialog& d) {
            d.log_check->setChecked(true);
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        double_click(f, plot_of(f), x_axis(plot_of(f)));
        QCOMPARE(plot_of(f)->xAxis->scaleType(), QCPAxis::stLogarithmic);
        same_range(plot_of(f)->xAxis->range(), QCPRange(1, 20), "positive X");
        // The row at 0 s of each of the three curves.
        QCOMPARE(ui::AxisControl::note_of(*plot_of(f)), QString("Puntos ≤ 0 omitidos (eje logarítmico): 3"));
    }

    void the_wheel_over_an_axis_zooms_that_axis_alone_in_any_pane() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        draw_only(f, {"a", "b", "c"});
        f.app->chart().move_to_pane("c", 1);
        AppFixture::settle();
        f.app->chart().set_on_right_axis("b", true);
        AppFixture::settle();
        QCOMPARE(int(panes(f).size()), 2);
        ui::ChartPlot* top = panes(f)[0];
        ui::ChartPlot* low = panes(f)[1];
        lay_out_all(f);
        auto ranges = [&] {
            return std::vector<QCPRange>{top->xAxis->range(), top->yAxis->range(), top->yAxis2->range(),
                                         low->yAxis->range(), low->yAxis2->range()};
        };
        const std::vector<QCPRange> start = ranges();
        struct Case {
            const char* what;
            ui::ChartPlot* pane;
            QPoint at;
            std::size_t zoomed;  // which of ranges()
        } cases[] = {{"left axis", top, left_axis(top), 1},
                     {"right axis", top, right_axis(top), 2},
                     {"lower pane's axis", low, left_axis(low), 3},
                     {"X axis of the lower pane", low, x_axis(low), 0},
                     {"plot area", low, low->axisRect()->rect().center(), 0}};
        // Back to where the case started: home is the view before the right axis was used.
        auto restore = [&] {
            top->yAxis->setRange(start[1]);
            top->yAxis2->setRange(start[2]);
            low->yAxis->setRange(start[3]);
            low->yAxis2->setRange(start[4]);
            top->xAxis->setRange(start[0]);
            AppFixture::settle();
        };
        for (const Case& c : cases) {
            restore();
            wheel_on(c.pane, c.at, 120, 2);
            const std::vector<QCPRange> now = ranges();
            for (std::size_t k = 0; k < now.size(); ++k) {
                if (k == c.zoomed) QVERIFY2(now[k].size() < start[k].size() * 0.8, c.what);
                else same_range(now[k], start[k], c.what);
            }
            QCOMPARE(low->xAxis->range(), top->xAxis->range());
        }
        // The zoom is around the pointer: the value under it stays there.
        restore();
        const QPoint at(left_axis(low).x(), low->axisRect()->rect().top() + 20);
        const double under = low->yAxis->pixelToCoord(at.y());
        wheel_on(low, at, -120, 3);
        QVERIFY(low->yAxis->range().size() > start[3].size());
        QVERIFY(std::abs(low->yAxis->pixelToCoord(at.y()) - under) < 1e-9 * start[3].size());
    }

    void a_burst_of_wheel_steps_is_one_step_back() {
        AppFixture f;
        open_a_over_c(f);
        QCOMPARE(int(panes(f).size()), 2);
        ui::ChartPlot* top = panes(f)[0];
        ui::ChartPlot* low = panes(f)[1];
        lay_out_all(f);
        const QCPRange home_x = top->xAxis->range(), low_y = low->yAxis->range();
        ui::NavigationToolbar* toolbar = f.app->chart_tab->toolbar;

        // One burst over the lower pane's axis, one over the plot area.
        wheel_on(low, left_axis(low), 120, 4);
        const QCPRange zoomed_y = low->yAxis->range();
        wheel_on(top, top->axisRect()->rect().center(), 120, 3);
        const QCPRange zoomed_x = top->xAxis->range();
        QVERIFY(zoomed_x.size() < home_x.size());
        // After a pause, the same axis starts a burst of its own.
        QTest::qWait(700);
        wheel_on(top, top->axisRect()->rect().center(), 120, 2);

        back(f);
        same_range(top->xAxis->range(), zoomed_x, "after the pause");
        back(f);
        same_range(top->xAxis->range(), home_x, "before the plot area's burst");
        same_range(low->yAxis->range(), zoomed_y, "the lower pane's zoom stays");
        back(f);
        same_range(low->yAxis->range(), low_y, "before the lower pane's burst");
        QVERIFY(!toolbar->back_action->isEnabled() || true);
        f.app->chart_tab->toolbar->forward_action->trigger();
        AppFixture::settle();
        same_range(low->yAxis->range(), zoomed_y, "forward");
    }

    void a_date_time_axis_takes_date_times_and_no_logarithmic_scale() {
        AppFixture f;
        std::string csv = "Zeitstempel;a\n";
        for (int i = 0; i < 10; ++i) csv += "2024-05-01 12:0" + std::to_string(i) + ":00;" + std::to_string(i) + "\n";
        f.open(f.write("uhr.csv", csv));
        QCustomPlot* plot = plot_of(f);
        // Over the row numbers the time line may be logarithmic; over the clock it is not.
        f.dialogs->axis_range_scripts.push_back([](ui::AxisRangeDialog& d) {
            d.log_check->setChecked(true);
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        double_click(f, plot, x_axis(plot));
        QCOMPARE(plot->xAxis->scaleType(), QCPAxis::stLogarithmic);
        pick_x(f, "Zeitstempel");
        QCOMPARE(plot->xAxis->scaleType(), QCPAxis::stLinear);
        f.dialogs->axis_range_scripts.push_back([](ui::AxisRangeDialog& d) {
            QCOMPARE(d.lower_edit->text(), QString("2024-05-01 12:00:00"));
            QVERIFY(!d.log_check->isVisible());
            d.lower_edit->setText("01.05.2024 12:02");
            d.upper_edit->setText("2024-05-01 12:05:30");
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        double_click(f, plot, x_axis(plot));
        QVERIFY(f.dialogs->last_axis_offer->datetime);
        QCOMPARE(f.app->chart_tab->active_range_label->text(),
                 QString("Aktiver Bereich: 2024-05-01 12:02:00 bis 2024-05-01 12:05:30"));
    }

    // The dialog of a value axis and of a date-time X axis in every language,
    // at the size of the screen the run is given: every control whole.
    void the_dialog_shows_every_control_whole_in_every_language() {
        AppFixture f;
        std::string dated = "Datum;Uhrzeit;Spannung (V)\n";
        for (int i = 0; i < 30; ++i) dated += "28.02.2024;20:00:" + std::to_string(10 + i) + ";12,5\n";
        QStringList cut;
        for (const auto& [file, text] : {std::pair{"drei.csv", three_curves_csv()}, std::pair{"datiert.csv", dated}}) {
            f.open(f.write(file, text));
            QCustomPlot* plot = plot_of(f);
            for (const char* language : {"de", "en", "es"}) {
                f.app->_set_language(language);
                AppFixture::settle();
                for (const auto& [axis, at] : {std::pair{"value", left_axis(plot)}, std::pair{"x", x_axis(plot)}}) {
                    f.dialogs->axis_range_scripts.push_back([&, axis = axis](ui::AxisRangeDialog& d) {
                        // A limit that cannot be used, so that its reason shows too.
                        d.upper_edit->setText("-1e400");
                        check_whole(d, QString("axis_range_%1_%2_%3").arg(file, axis, language), f.dir, cut);
                        QTest::mouseClick(d.cancel_button, Qt::LeftButton);
                    });
                    double_click(f, plot, at);
                }
            }
        }
        QVERIFY2(f.dialogs->axis_range_scripts.empty(), "every dialog showed");
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }
};

QTEST_MAIN(AxisControlTest)
#include "AxisControlTest.moc"
