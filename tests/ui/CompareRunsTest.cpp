// Comparison runs through the real window: adding files beside the current
// one, aligning them, dragging them, reading them with the readout and the
// cursors, and removing them.
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "ui/RunAlignmentDialog.h"
#include "ui/chart/CurveGraph.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PointReadout.h"
#include "ui/chart/ReadoutBoxItem.h"
#include "ui/support/AppFixture.h"
#include "ui/support/ChartDriver.h"
#include "ui/support/FileDrop.h"
#include "ui/support/WholeControls.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// The current file: its current rises past 5 three seconds in; it also has an altitude.
constexpr const char* TODAY = "Time_s,Current,Höhe\n0,0,10\n1,1,11\n2,2,12\n3,8,13\n4,9,14\n5,1,15\n6,0,16\n";
// A run: its clock starts at 100 s, the current rises past 5 at 107 s; it has no altitude.
constexpr const char* BENCH = "Time_s,Current\n100,0\n101,0\n102,0\n103,0\n104,0\n105,0\n106,0\n107,7\n108,9\n109,2\n";

// A flight of `rows` tenths of a second whose motor starts at row `start`:
// the current jumps from idle to a climb, then settles; the altitude follows.
std::string motor_flight_log(int rows, int start, int strength) {
    std::string log = "# Flug\n000000000;4202000001;0;MUI;\n000000000;4202000001;1;U Bat;V\n"
                      "000000000;4202000001;2;Strom;A\n000000000;4201985307;0;MGPS;\n"
                      "000000000;4201985307;1;Altitude;m\n";
    for (int t = 0; t < rows; ++t) {
        const int ms = 100 + t * 100;
        // Row `start` is the first with since = 0, and the current jumps there from 5..7 to at
        // least 250 + strength. That single steep edge is what the trigger test aligns by. The
        // climb lasts 80 rows, then the current settles near 120 + strength / 2.
        const int since = t - start;
        const int current = since < 0 ? 5 + t % 3 : since < 80 ? 250 + strength + t % 17 : 120 + strength / 2 + t % 11;
        // The altitude rises for 200 rows after the start and then stays level. With strength 40
        // and since = 100 it is 50 + 2 * 100 / 100 = 52, and it ends at 104. The division strength
        // / 20 is in whole numbers, so a strength below 20 adds nothing.
        const int altitude = since < 0 ? 0 : std::min(since, 200) / 2 + (strength / 20) * std::min(since, 200) / 100;
        char line[200];
        // The voltage sinks slowly with time and drops under load. For start 120 and strength 40,
        // row 119 has the current 7 and the voltage 2520 - 23 - 0 = 2497; row 120 has 291 and 2520
        // - 24 - 9 = 2487.
        std::snprintf(line, sizeof line, "%09d;4202000001;1;1;2;%d;2;1;1;%d\n", ms, 2520 - t / 5 - current / 30,
                      current);
        log += line;
        // The altitude comes 50 ms after the motor values, so the two devices have no time stamp
        // in common.
        std::snprintf(line, sizeof line, "%09d;4201985307;1;1;1;%d\n", ms + 50, altitude);
        log += line;
    }
    return log;
}

QStringList legend_texts(AppFixture& f) {
    QStringList names;
    // The names come back in legend order, which the tests compare as well. Legend items of
    // another class are skipped by the cast.
    QCPLegend* legend = plot_of(f)->legend;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto* item = dynamic_cast<ui::CurveLegendItem*>(legend->item(i))) names << item->curve()->name();
    return names;
}

// Opens the menu of a legend entry with a right press on it.
QMenu* open_legend_menu(AppFixture& f, const QString& name) {
    // The press goes to the centre of the entry's rectangle, which is right only once the legend
    // has been laid out with its present entries.
    lay_out(f);
    ui::CurveLegendItem* item = legend_item(f, name);
    // A missing entry gives a null pointer, which the callers check before choosing from the menu.
    // On success the result is the plot's own context menu, so it has to be opened anew for each
    // choice.
    if (!item) return nullptr;
    QTest::mousePress(plot_of(f), Qt::RightButton, {}, item->rect().center());
    QTest::mouseRelease(plot_of(f), Qt::RightButton, {}, item->rect().center());
    AppFixture::settle();
    return f.app->chart_tab->plot_context_menu;
}

// Each test starts with a new window in which today.csv is open and bench.csv is merely written to
// disk; the test itself adds the run. The dialogs are answered from queues in the fixture, so an
// answer or script has to be queued before the click that opens its dialog.
class CompareRunsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    std::string today, bench;

    void compare_with(const std::string& path) {
        f->dialogs->open_answers.push_back(QString::fromStdString(path));
        QTest::mouseClick(f->app->top_bar->compare_button, Qt::LeftButton);
        AppFixture::settle();
    }
    // Aligns the first run through its legend entry's menu and the dialog, as `script` fills it in.
    void align(const QString& legend, std::function<void(ui::RunAlignmentDialog&)> script) {
        // The script is captured by value and runs when the dialog opens, which happens inside
        // choose(). Accepting is part of the wrapper, so a script passed to align() sets the
        // fields and nothing else.
        f->dialogs->align_scripts.push_back([script](ui::RunAlignmentDialog& d) {
            script(d);
            d.accept();
        });
        QMenu* menu = open_legend_menu(*f, legend);
        QVERIFY(menu);
        // The menu entry names bench.csv, so this helper serves that run alone. Tests with another
        // run queue their own script.
        choose(*f, menu, "„bench.csv“ ausrichten…");
    }
    QString run_legend() const {
        // The legend text ends with the offset, as in "bench.csv: Current (−4 s)", and changes
        // with every alignment. Searching by its beginning finds the entry at any offset; the
        // result is empty if the run is not drawn.
        for (const QString& n : legend_texts(*f))
            if (n.startsWith("bench.csv: Current")) return n;
        return {};
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test function. Resetting the fixture
    // there ends the old window before the next one is built.
    void init() {
        f = std::make_unique<AppFixture>();
        today = f->write("today.csv", TODAY);
        bench = f->write("bench.csv", BENCH);
        f->open(today);
    }
    void cleanup() { f.reset(); }

    void a_run_joins_the_chart_beside_the_current_file_and_the_history() {
        compare_with(bench);
        // The same channel in the same colour, its own dash; the altitude it lacks is named.
        QCOMPARE(legend_texts(*f), (QStringList{"Current", "bench.csv: Current (+0 s)", "Höhe"}));
        QCPAbstractPlottable* mine = legend_item(*f, "Current")->curve();
        QCPAbstractPlottable* theirs = legend_item(*f, "bench.csv: Current (+0 s)")->curve();
        // The colour tells which channel a curve is and the dash tells which file it comes from,
        // so the first must match and the second must differ.
        QCOMPARE(theirs->pen().color(), mine->pen().color());
        QVERIFY(theirs->pen().style() != mine->pen().style());
        QVERIFY2(f->status().contains("Vergleichsläufe: 1"), qPrintable(f->status()));
        QVERIFY2(f->status().contains("In bench.csv fehlt: Höhe"), qPrintable(f->status()));
        // Everything else follows the current file: its curves are counted, the history holds both files.
        QCOMPARE(f->app->chart().curves().size(), std::size_t(2));
        QCOMPARE(f->app->imports_tab->import_tree->topLevelItemCount(), 2);
        // Removing the run gives the chart and the status line without runs.
        QMenu* menu = open_legend_menu(*f, run_legend());
        QVERIFY(menu);
        choose(*f, menu, "„bench.csv“ entfernen");
        QCOMPARE(legend_texts(*f), (QStringList{"Current", "Höhe"}));
        QVERIFY2(f->status().startsWith("Diagramm mit 2 Y-Spalte(n) aktualisiert"), qPrintable(f->status()));
        QVERIFY2(!f->status().contains("Vergleich") && !f->status().contains("fehlt"), qPrintable(f->status()));
    }

    void each_alignment_moves_the_run_and_a_refused_one_says_why() {
        compare_with(bench);
        // In the current file Current goes from 2 to 8 at 3 s. In the run it goes from 0 to 7 at
        // 107 s, which is 7 s after its start. The run must move by 3 - 7 = -4 s for the two edges
        // to meet.
        align("bench.csv: Current (+0 s)", [](ui::RunAlignmentDialog& d) {
            d.trigger_edit->setText("[Current] > 5");
            d.trigger_button->setChecked(true);
        });
        QCOMPARE(f->app->chart().run_offset(0), -4.0);
        QCOMPARE(run_legend(), QString("bench.csv: Current (−4 s)"));
        // The script sets a number and no button, yet the mode becomes Offset: entering a value is
        // enough to choose that way of aligning.
        align(run_legend(), [](ui::RunAlignmentDialog& d) { d.offset_edit->setValue(2.5); });
        QCOMPARE(f->app->chart().run_offset(0), 2.5);
        QCOMPARE(f->app->chart().runs()[0].alignment.mode, AlignMode::Offset);
        align(run_legend(), [](ui::RunAlignmentDialog& d) { d.start_button->setChecked(true); });
        QCOMPARE(f->app->chart().run_offset(0), 0.0);
        // No date-times here: the clock cannot align them, and a trigger that never fires neither.
        align(run_legend(), [](ui::RunAlignmentDialog& d) { d.clock_button->setChecked(true); });
        // The largest Current in either file is 9, so the condition never becomes true. The
        // message names the current file as the one without an edge.
        align(run_legend(), [](ui::RunAlignmentDialog& d) {
            d.trigger_edit->setText("[Current] > 50");
            d.trigger_button->setChecked(true);
        });
        const auto errors = f->dialogs->of_kind("error");
        QCOMPARE(int(errors.size()), 2);
        QVERIFY2(errors[0].text.contains("nicht nach Uhrzeit"), qPrintable(errors[0].text));
        QCOMPARE(errors[1].text, QString("Der Auslöser „[Current] > 50“ wird in der aktuellen Datei nie wahr: keine "
                                         "steigende Flanke"));
        // Both refusals must leave the last accepted alignment in force, which is the start with
        // an offset of 0.
        QCOMPARE(f->app->chart().runs()[0].alignment.mode, AlignMode::Start);
        QCOMPARE(run_legend(), QString("bench.csv: Current (+0 s)"));
    }

    void runs_whose_clocks_overlap_are_aligned_by_clock_and_the_others_from_the_start() {
        // The rows are one second apart and the value is the row number, so a reading tells
        // directly how many seconds into its file it lies. The seconds field has to stay below 60;
        // the latest used here is 4 + 10 = 14.
        auto clock_file = [](int first_second, int rows) {
            std::string csv = "Zeit,Current\n";
            for (int i = 0; i < rows; ++i) {
                char line[64];
                std::snprintf(line, sizeof line, "2026-06-01 12:00:%02d,%d\n", first_second + i, i);
                csv += line;
            }
            return csv;
        };
        f->open(f->write("heute.csv", clock_file(0, 11)));
        pick_x(*f, "Zeit");
        QVERIFY(f->app->chart().x_is_datetime());
        // Four seconds after the current file began; and one recorded on another day.
        compare_with(f->write("bench.csv", clock_file(4, 11)));
        std::string other_day = clock_file(0, 5);
        // Each pass replaces one date by text of the same length that does not contain "06-01", so
        // the loop ends once all rows are changed. The time of day stays the same, and only the
        // date keeps this file from overlapping the current one.
        for (std::size_t at = other_day.find("06-01"); at != std::string::npos; at = other_day.find("06-01"))
            other_day.replace(at, 5, "05-01");
        compare_with(f->write("mai.csv", other_day));
        QCOMPARE(f->app->chart().runs().size(), std::size_t(2));
        // No alignment was chosen by hand. The first run covers 12:00:04 to 12:00:14 and overlaps
        // the current file's 12:00:00 to 12:00:10, so it is placed by clock; the second lies a
        // month earlier and falls back to the start.
        QCOMPARE(f->app->chart().runs()[0].alignment.mode, AlignMode::Clock);
        QCOMPARE(f->app->chart().runs()[1].alignment.mode, AlignMode::Start);
        lay_out(*f);
        // The X of a run's first point, by the start of its legend entry.
        auto first_key = [&](const QString& run) {
            ui::CurveLegendItem* item = nullptr;
            for (const QString& name : legend_texts(*f))
                if (name.startsWith(run)) item = legend_item(*f, name);
            auto* graph = item ? dynamic_cast<ui::CurveGraph*>(item->curve()) : nullptr;
            // A missing curve gives NaN. Every comparison with NaN is false, so the checks below
            // fail instead of passing on a made-up position.
            return graph ? graph->curve_data().keys.front() : std::nan("");
        };
        const double start = first_key("Current");
        // The X axis counts in days, so one second is 1/86400. The tolerance of a thousandth of
        // that is one millisecond, well above the rounding of a double at such day numbers.
        const double second = 1.0 / 86400.0;
        // By clock the run stands at its own time of day, four seconds after
        // the current file's start (its offset); from the start at that start.
        QVERIFY(std::abs(first_key("bench.csv: Current") - (start + 4 * second)) < 1e-3 * second);
        QVERIFY(legend_texts(*f).contains("bench.csv: Current (+4 s)"));
        QVERIFY(std::abs(first_key("mai.csv: Current") - start) < 1e-3 * second);
        QVERIFY(legend_texts(*f).contains("mai.csv: Current (+0 s)"));
        // The menu is found by the full legend text, so the offset in it must be the one in force:
        // +4 s before this change and +0 s before the next.
        align("bench.csv: Current (+4 s)", [](ui::RunAlignmentDialog& d) { d.start_button->setChecked(true); });
        QVERIFY(std::abs(first_key("bench.csv: Current") - start) < 1e-3 * second);
        align("bench.csv: Current (+0 s)", [](ui::RunAlignmentDialog& d) { d.clock_button->setChecked(true); });
        QCOMPARE(f->app->chart().runs()[0].alignment.mode, AlignMode::Clock);
        QVERIFY(std::abs(first_key("bench.csv: Current") - (start + 4 * second)) < 1e-3 * second);
        QVERIFY(f->dialogs->of_kind("error").empty());
        // At 12:00:06 the current file reads 6, the run (from 12:00:04) 2.
        hover(*f, data_to_pixel(*f, start + 6 * second, 3.0));
        const QString text = f->app->chart().readout().box()->text();
        QVERIFY2(text.contains("bench.csv: Current: 2"), qPrintable(text));
    }

    void alt_drag_moves_the_run_along_x() {
        compare_with(bench);
        lay_out(*f);
        // The run's rise at its 8th second stands at 8 s on the chart (from the start).
        const QPoint from = data_to_pixel(*f, 8.0, 9.0);
        const QPoint to = data_to_pixel(*f, 6.0, 9.0);
        QTest::mousePress(plot_of(*f), Qt::LeftButton, Qt::AltModifier, from);
        // The move is built by hand because it has to report the left button and Alt as held,
        // which QTest::mouseMove does not do. Without them the plot would see a plain hover and
        // not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(plot_of(*f)->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(plot_of(*f), &move);
        QTest::mouseRelease(plot_of(*f), Qt::LeftButton, Qt::AltModifier, to);
        AppFixture::settle();
        QCOMPARE(f->app->chart().runs()[0].alignment.mode, AlignMode::Offset);
        // The points were rounded to whole pixels, so the real drag is not exactly -2 s. The
        // offset is compared closely with the distance between the pixels used, and that distance
        // only roughly with -2.
        const double moved = plot_of(*f)->xAxis->pixelToCoord(to.x()) - plot_of(*f)->xAxis->pixelToCoord(from.x());
        QVERIFY2(std::abs(f->app->chart().run_offset(0) - moved) < 1e-9,
                 qPrintable(QString::number(f->app->chart().run_offset(0))));
        QVERIFY(std::abs(moved + 2.0) < 0.1);
    }

    void readout_and_cursors_read_every_run() {
        compare_with(bench);
        align("bench.csv: Current (+0 s)", [](ui::RunAlignmentDialog& d) {
            d.trigger_edit->setText("[Current] > 5");
            d.trigger_button->setChecked(true);
        });
        // Every curve at the pointer's X (the readout's default): at 3 s the
        // current file reads 8, the run (4 s later) its 107 s: 7.
        hover(*f, data_to_pixel(*f, 3.0, 5.0));
        const auto& readout = f->app->chart().readout();
        QVERIFY(readout.shown());
        const QString text = readout.box()->text();
        QVERIFY2(text.contains("bench.csv: Current: 7"), qPrintable(text));
        // The run's own line reads "Current: 7", so it cannot satisfy this search by accident; the
        // 8 has to come from the current file.
        QVERIFY2(text.contains("Current: 8"), qPrintable(text));

        choose(*f, open_chart_menu(*f), "Messcursor");
        QTableWidget* table = f->app->chart_tab->cursor_table;
        QVERIFY(table->isVisible());
        // The last two columns hold the differences to the current file, so they are addressed
        // from the end. The table's width may then change without moving this check.
        QCOMPARE(table->horizontalHeaderItem(table->columnCount() - 2)->text(), QString("A − Datei"));
        int run_row = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == "bench.csv: Current") run_row = r;
        QVERIFY(run_row >= 0);
        // The run at the cursors' rows, and its difference to the current file's current there.
        const auto& cursors = f->app->chart().cursors();
        const int a_col = 1;
        bool read = false;
        const double run_a = table->item(run_row, a_col)->text().toDouble(&read);
        QVERIFY(read);
        int mine = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == "Current") mine = r;
        const double current_a = table->item(mine, a_col)->text().toDouble();
        // The difference is checked against the two values shown in the same column, so the test
        // does not depend on where cursor A happens to stand.
        QCOMPARE(table->item(run_row, table->columnCount() - 2)->text().toDouble(), run_a - current_a);
        QVERIFY(cursors.on());
    }

    void runs_stay_through_a_language_switch_a_reload_and_a_new_file() {
        compare_with(bench);
        QTest::mouseClick(f->app->top_bar->language_buttons.at("es"), Qt::LeftButton);
        AppFixture::settle();
        QVERIFY2(f->status().contains("Comparaciones: 1"), qPrintable(f->status()));
        QCOMPARE(f->app->top_bar->compare_button->text(), QString("Comparar con…"));
        // F5 reads the current file again and the next step replaces it altogether. In both cases
        // the runs belong to the chart and not to the file, so the run must be drawn again beside
        // the new data.
        QTest::keyClick(f->app.get(), Qt::Key_F5);
        AppFixture::settle();
        QVERIFY(legend_texts(*f).contains("bench.csv: Current (+0 s)"));
        f->open(f->write("other.csv", "Time_s,Current\n0,3\n1,4\n"));
        QVERIFY(legend_texts(*f).contains("bench.csv: Current (+0 s)"));
        QCOMPARE(f->app->chart().runs().size(), std::size_t(1));
    }

    void two_flights_aligned_by_their_motor_start_in_german_and_spanish() {
        f->open(f->write("flug_heute.log", motor_flight_log(700, 120, 40)));
        f->app->resize(1920, 1080);
        for (const char* name : {"MUI | Strom (A)", "MGPS | Altitude (m)"})
            if (!selected_y(*f).contains(name)) click_y(*f, name);
        compare_with(f->write("flug_vorwoche.log", motor_flight_log(800, 300, 0)));
        QCOMPARE(f->app->chart().runs().size(), std::size_t(1));
        // The script is queued directly, as align() would look for bench.csv in the menu. The
        // threshold 10 lies between the idle current and everything after the motor start, so
        // there is one rising edge in each flight.
        f->dialogs->align_scripts.push_back([](ui::RunAlignmentDialog& d) {
            d.trigger_edit->setText("[MUI | Strom (A)] > 10");
            d.trigger_button->setChecked(true);
            d.accept();
        });
        f->app->align_run_dialog(0);
        AppFixture::settle();
        // The motor starts 12 s into today's flight and 30 s into last week's.
        QVERIFY2(std::abs(f->app->chart().run_offset(0) + 18.0) < 1e-6,
                 qPrintable(QString::number(f->app->chart().run_offset(0))));
        f->app->chart().set_cursors(true);
        // The pictures go to the directory named by the environment variable, or to the fixture's
        // own directory when it is not set.
        const QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(f->dir.path().string()));
        QDir().mkpath(dir);
        for (const char* code : {"de", "es"}) {
            QTest::mouseClick(f->app->top_bar->language_buttons.at(code), Qt::LeftButton);
            AppFixture::settle();
            lay_out(*f);
            hover(*f, plot_centre(*f).toPoint());
            QVERIFY(f->app->chart().readout().shown());
            // Converting to std::string makes this a comparison of the text; two plain char
            // pointers would be compared by address.
            QVERIFY2(f->status().contains(code == std::string("de") ? "Vergleichsläufe: 1" : "Comparaciones: 1"),
                     qPrintable(f->status()));
            QVERIFY(f->app->grab().toImage().save(dir + QString("/compare_flights_%1.png").arg(code)));
        }
    }

    void a_dense_run_keeps_its_dashes_along_x() {
        // Far more rows than pixels, each pixel column's values from top to
        // bottom: drawn as a band, whose dashes are gaps across the X axis.
        std::string dense = "Time_s,Current\n";
        // The product stays below 1.6 billion and fits an int. As 7919 and 101 have no common
        // factor, any 101 rows in a row take every value from 0 to 100 once. Spread over at most
        // 1400 pixels, each column gets more than 101 rows and so the full height.
        for (int i = 0; i < 200000; ++i) dense += std::to_string(i) + "," + std::to_string(i * 7919 % 101) + "\n";
        compare_with(f->write("dense.csv", dense));
        f->app->resize(1400, 900);
        AppFixture::settle();
        // The current file's Current has the same colour as the run and would be counted as part
        // of it, so both curves of the current file are hidden before the picture is taken.
        click_legend(*f, "Current", true);
        click_legend(*f, "Höhe", true);
        ui::NavigationToolbar* toolbar = f->app->chart_tab->toolbar;
        QTest::mouseClick(toolbar->widgetForAction(toolbar->home_action), Qt::LeftButton);
        AppFixture::settle();
        lay_out(*f);
        ui::CurveLegendItem* item = legend_item(*f, "dense.csv: Current (+0 s)");
        QVERIFY(item);
        QCOMPARE(item->curve()->pen().style(), Qt::DashLine);
        const QColor colour = item->curve()->pen().color();
        const QImage image = plot_of(*f)->toPixmap().toImage();
        // Two pixels are cut off on each side so that the frame of the axis rectangle is not
        // examined.
        const QRect area = plot_of(*f)->axisRect()->rect().adjusted(2, 2, -2, -2);
        QRect legend_box = plot_of(*f)->legend->outerRect();
        auto drawn_in = [&](int x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                // The legend lies inside the plot and shows a sample line in the run's colour.
                // Without this skip its columns would count as drawn.
                if (legend_box.contains(x, y)) continue;
                const QColor c = image.pixelColor(x, y);
                const bool close = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                                       std::abs(c.blue() - colour.blue()) < 60;
                if (close) return true;
            }
            return false;
        };
        std::vector<bool> drawn;
        for (int x = area.left(); x <= area.right(); ++x) drawn.push_back(drawn_in(x));
        const auto first = std::find(drawn.begin(), drawn.end(), true);
        // base() of the reverse search points just past the last drawn column, so [first, last)
        // leaves out the empty margins. For 0 1 1 0 1 0 the range has 4 columns with 1 gap, a
        // share of 0.25.
        const auto last = std::find(drawn.rbegin(), drawn.rend(), true).base();
        // If no column was drawn, first is the end and last the beginning, so this check also
        // keeps the division below from running on an empty range.
        QVERIFY(first < last);
        const double gaps = double(std::count(first, last, false)) / double(last - first);
        const QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(f->dir.path().string()));
        QDir().mkpath(dir);
        QVERIFY(image.save(dir + "/compare_dense_dash.png"));
        // A solid band would give a share near 0, and a curve reduced to a few strokes one near 1.
        // The picture is saved before this check so that it is there to look at when the check
        // fails.
        QVERIFY2(gaps > 0.2 && gaps < 0.5, qPrintable(QString::number(gaps)));
    }

    void shift_drop_and_a_stored_import_add_runs_and_all_go_at_once() {
        // Shift makes the drop add a run; the title check below shows that the file did not
        // replace the current one.
        QVERIFY(drop_on(f->app.get(), {file_url(bench)}, true, Qt::ShiftModifier));
        QCOMPARE(f->app->chart().runs().size(), std::size_t(1));
        // The current file stays the one opened first.
        QCOMPARE(chart_title(*f), QString("today.csv"));
        QTreeWidget* tree = f->app->imports_tab->import_tree;
        QCOMPARE(tree->topLevelItemCount(), 2);
        tree->setCurrentItem(tree->topLevelItem(0));
        // The store holds just the two files already on the chart, and adding one of them again
        // still gives a second run. Runs are thus not merged by file.
        QTest::mouseClick(f->app->imports_tab->compare_import_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f->app->chart().runs().size(), std::size_t(2));
        QVERIFY2(f->status().contains("Vergleichsläufe: 2"), qPrintable(f->status()));
        choose(*f, open_chart_menu(*f), "Alle Vergleichsläufe entfernen");
        QVERIFY(f->app->chart().runs().empty());
        QCOMPARE(legend_texts(*f), (QStringList{"Current", "Höhe"}));
    }

    // The alignment dialog in every language, at the size of the screen the
    // run is given, with a trigger typed: every control whole.
    void the_alignment_dialog_shows_every_control_whole_in_every_language() {
        compare_with(bench);
        QStringList cut;
        for (const char* language : {"de", "en", "es"}) {
            f->app->_set_language(language);
            AppFixture::settle();
            // The script captures language and cut by reference. That holds because choose() at
            // the end of the same pass opens the dialog and runs it.
            f->dialogs->align_scripts.push_back([&](ui::RunAlignmentDialog& d) {
                d.trigger_edit->setFocus();
                // The text is typed key by key and not set, so the dialog is examined in the state
                // a user's typing leaves it in. The focus has to be on the field first.
                QTest::keyClicks(d.trigger_edit, "[Current] > 5");
                check_whole(d, QString("run_alignment_%1").arg(language), f->dir, cut);
                d.reject();
            });
            QMenu* menu = open_legend_menu(*f, run_legend());
            QVERIFY(menu);
            // The entry's text differs by language, so it is taken from the translator with the
            // run's name filled in. Rejecting the dialog leaves the run unchanged for the next
            // language.
            choose(*f, menu, QString::fromStdString(f->app->translator().tr("ctx_run_align", {{"run", "bench.csv"}})));
        }
        // A script leaves the queue when its dialog opens, so a leftover means that a dialog did
        // not appear and its controls were not examined. Without this check an empty list of cut
        // controls could mean that nothing was looked at.
        QVERIFY2(f->dialogs->align_scripts.empty(), "every dialog showed");
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }
};

} // namespace

QTEST_MAIN(CompareRunsTest)
#include "CompareRunsTest.moc"
