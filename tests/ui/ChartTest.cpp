// The chart through the real window: what a load draws, the axis, hiding and
// showing curves through the legend and the pop-up menu, the data overview.
#include <QCheckBox>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

#include "core/timeline/DayNumber.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/DayNumberTicker.h"
#include "ui/chart/NavigationToolbar.h"
#include "support/SecondsCsv.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

// A JETI log with a receiver (two channels) and a GPS (one channel); every
// device reports every 100 ms; on request an event comes with every receiver report.
std::string jeti_log(int reports, bool events = false) {
    // The header takes nine lines: the title line, which the overview test expects back as
    // "Testflug", and eight filler lines. The definitions follow at time 0. Index 0 names the
    // device and higher indices name its channels with their units, so device Rx with channel "U
    // Rx" in V becomes the column "Rx | U Rx (V)".
    std::string log = "# Testflug\n";
    for (int i = 0; i < 8; ++i) log += "# comment\n";
    log += "000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n000000000;4200434692;2;Q;%\n"
           "000000000;4201985307;0;MGPS;\n000000000;4201985307;1;Altitude;m\n";
    // The receiver reports at 100, 200, 300 ms and the GPS at 150, 250, 350 ms, so the two devices
    // never share a time stamp. With reports = 30 the last lines stand at 3000 and 3050 ms.
    for (int t = 0; t < reports; ++t) {
        char line[200];
        // After time and device id come four fields per channel, beginning with the channel's
        // index from the definitions and ending with its value. For t = 40 the line is stamped
        // 000004100 and carries 503 for channel 1 and 95 for channel 2.
        std::snprintf(line, sizeof line, "%09d;4200434692;1;1;2;%d;2;0;0;%d\n", 100 + t * 100, 500 + t % 37, 90 + t % 7);
        log += line;
        if (events) {
            // An event line has device id 0 and the time stamp of the receiver line just written,
            // so events add lines to the log without adding new times.
            std::snprintf(line, sizeof line, "%09d;0000000000;1;1;0;%d\n", 100 + t * 100, t);
            log += line;
        }
        std::snprintf(line, sizeof line, "%09d;4201985307;1;1;1;%d\n", 150 + t * 100, 1000 + t);
        log += line;
    }
    return log;
}

// Time_s, SampleIndex and three curves a, b, c over 11 rows (Time_s 0..10).
std::string three_curves_csv() {
    // Row 4, for example, holds SampleIndex 104, a = 4, b = 8 and c = 12. SampleIndex runs from
    // 100 to 110 and shares no value with Time_s, so a test can tell from the axis range alone
    // which column is the X.
    return seconds_csv({"SampleIndex", "a", "b", "c"}, 10,
                       [](int i) { return std::vector<long long>{100 + i, i, 2 * i, 3 * i}; });
}

} // namespace

// Qt Test runs the private slots as separate tests. Each slot that needs a window builds its own
// AppFixture, so no chart, zoom or selection carries over from one test to the next. QCOMPARE and
// QVERIFY return from the slot when they fail, which lets later lines rely on what was checked
// before them.
class ChartTest : public QObject {
    Q_OBJECT
private slots:
    void date_and_time_columns_draw_on_a_date_axis() {
        AppFixture f;
        std::string csv = "Datum;Uhrzeit;Temp;Druck\n";
        // The values use a decimal comma, so the fields are parted by semicolons. Minute 7 gives
        // the row "05.01.2024;12:07:00;21,5;1007". The date and the time stand in separate
        // columns, which the program has to join into one X.
        for (int m = 0; m < 50; ++m)
            csv += "05.01.2024;12:" + QString("%1").arg(m, 2, 10, QChar('0')).toStdString() + ":00;" +
                   std::to_string(20 + m % 3) + ",5;" + std::to_string(1000 + m) + "\n";
        f.open(f.write("wetter.csv", csv));
        QCOMPARE(f.app->controls->x_combo->currentText(), QString("[Automatisch] Datum + Zeit"));
        QCOMPARE(graph_names(f), QStringList({"Temp", "Druck"}));
        QCOMPARE(chart_title(f), QString("wetter.csv"));
        // The cast yields a null pointer for a ticker of another class, so this line proves that
        // the axis counts in dates and not in plain numbers.
        QVERIFY(plot_of(f)->xAxis->ticker().dynamicCast<veltaro::ui::DayNumberTicker>());
        QCOMPARE(plot_of(f)->xAxis->label(), QString("[Automatisch] Datum + Zeit"));
        lay_out(f);
        // 49 minutes on 2024-01-05: ticks on whole minutes, the day once at the axis end.
        QVector<double> ticks = plot_of(f)->xAxis->tickVector();
        // Few ticks would leave the axis hard to read and many would make the labels collide.
        // date_ticks_are_few_and_concise holds the ticker to the same limits over many more
        // ranges.
        QVERIFY2(ticks.size() >= 4 && ticks.size() <= 10, qPrintable(QString::number(ticks.size())));
        QVERIFY(plot_of(f)->xAxis->tickVectorLabels().first().startsWith("12:"));
        QCOMPARE(f.app->chart_tab->plot->x_common_label()->text(), QString("2024-01-05"));
    }

    void a_log_draws_its_first_two_channels_over_the_flight_time() {
        AppFixture f;
        // The log has three channels, and the load selects two of them. The GPS altitude therefore
        // stays out of the expected curves although it is numeric too.
        f.open(f.write("flug.log", jeti_log(30)));
        QCOMPARE(f.app->controls->x_combo->currentText(), QString("Time_from_start_s"));
        QCOMPARE(graph_names(f), QStringList({"Rx | U Rx (V)", "Rx | Q (%)"}));
        QCOMPARE(plot_of(f)->xAxis->label(), QString("Time_from_start_s"));
        QVERIFY(!plot_of(f)->xAxis->ticker().dynamicCast<veltaro::ui::DayNumberTicker>());
        // The axis names of the two millisecond and second columns are German words.
        pick_x(f, "Time_s");
        QCOMPARE(plot_of(f)->xAxis->label(), QString("Zeit (s)"));
        pick_x(f, "Time_ms");
        QCOMPARE(plot_of(f)->xAxis->label(), QString("Zeit (ms)"));
        // Only the beginning of the status line is compared, so text after the range may vary. The
        // two changes of X before this must have kept both curves selected and visible.
        QVERIFY2(f.status().startsWith("Diagramm mit 2 Y-Spalte(n) aktualisiert | sichtbar: 2 | Bereich: voller Bereich"),
                 qPrintable(f.status()));
    }

    void text_columns_are_never_drawn() {
        AppFixture f;
        f.open(f.write("mix.csv", "Name;a;b\nx;1;2\ny;3;4\nz;5;6\n"));
        // The click toggles the box that limits the Y list to numeric columns. The text column
        // Name has to be in that list before click_y can pick it further down.
        QTest::mouseClick(f.app->controls->numeric_only_check, Qt::LeftButton);
        AppFixture::settle();
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.status(), QString("Diagrammauswahl gelöscht"));
        click_y(f, "Name");
        QCOMPARE(chart_title(f), QString("Keine plottbaren Spalten ausgewählt"));
        QCOMPARE(plot_of(f)->plottableCount(), 0);
        // The status still shows the message from clearing the selection, so picking a column that
        // cannot be drawn changes the title but writes no status of its own.
        QCOMPARE(f.status(), QString("Diagrammauswahl gelöscht"));
        // Name is still selected here, because nothing has clicked it a second time. The chart
        // draws b alone and the status counts one Y column, so text columns are left out of the
        // count as well.
        click_y(f, "b");
        QCOMPARE(graph_names(f), QStringList({"b"}));
        QVERIFY2(f.status().startsWith("Diagramm mit 1 Y-Spalte(n)"), qPrintable(f.status()));
    }

    void zoom_stays_for_new_columns_and_not_for_a_new_x() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        QCOMPARE(f.app->controls->x_combo->currentText(), QString("Time_s"));
        QCOMPARE(graph_names(f), QStringList({"a", "b"}));
        // The range is set on the axis itself, as a drag or zoom would leave it, and settle() lets
        // the window take it in before the next click causes a redraw.
        plot_of(f)->xAxis->setRange(2, 5);
        AppFixture::settle();
        click_y(f, "c");
        QCOMPARE(graph_names(f), QStringList({"a", "b", "c"}));
        QCOMPARE(plot_of(f)->xAxis->range(), QCPRange(2, 5));
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: 2 bis 5"));
        // A zoom belongs to the X it was made on: 2 to 5 would show nothing on SampleIndex, whose
        // values lie between 100 and 110. Changing X therefore has to fall back to the full range.
        pick_x(f, "SampleIndex");
        QCOMPARE(plot_of(f)->xAxis->range(), QCPRange(100, 110));
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: voller Bereich"));
        QCOMPARE(plot_of(f)->xAxis->label(), QString("SampleIndex"));
    }

    void toolbar_home_back_and_forward_over_a_kept_zoom() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        // The full range is read before the zoom, as home and back must both return to exactly
        // this value.
        QCPRange full = plot_of(f)->xAxis->range();
        plot_of(f)->xAxis->setRange(2, 5);
        AppFixture::settle();
        click_y(f, "c"); // the redraw keeps the zoom
        QCOMPARE(plot_of(f)->xAxis->range(), QCPRange(2, 5));
        veltaro::ui::NavigationToolbar* toolbar = f.app->chart_tab->toolbar;
        toolbar->home_action->trigger();
        AppFixture::settle();
        QCOMPARE(plot_of(f)->xAxis->range(), full);
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: voller Bereich"));
        // Forward still works after home, so home moves to the first view and keeps the later
        // ones. The steps here are full, then 2 to 5, then full again; a redraw that dropped the
        // stored views would break the middle one.
        toolbar->forward_action->trigger();
        AppFixture::settle();
        QCOMPARE(plot_of(f)->xAxis->range(), QCPRange(2, 5));
        toolbar->back_action->trigger();
        AppFixture::settle();
        QCOMPARE(plot_of(f)->xAxis->range(), full);
    }

    void the_wheel_zooms_the_time_line() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        QCustomPlot* plot = plot_of(f);
        QCPRange before_x = plot->xAxis->range(), before_y = plot->yAxis->range();
        QPointF centre = plot->axisRect()->rect().center();
        // An angle delta of 120 is one notch of a usual mouse wheel. The event is built by hand
        // and sent straight to the plot, with its position in the middle of the axis rectangle so
        // that it counts as a turn over the curves.
        QWheelEvent wheel(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &wheel);
        AppFixture::settle();
        QVERIFY(plot->xAxis->range().size() < before_x.size());
        // The wheel must narrow X and leave Y untouched. The label then reads "... bis ..."
        // instead of "voller Bereich", which shows that the rest of the window learned of the
        // zoom.
        QCOMPARE(plot->yAxis->range(), before_y);
        QVERIFY2(f.app->chart_tab->active_range_label->text().contains(" bis "),
                 qPrintable(f.app->chart_tab->active_range_label->text()));
    }

    void an_unsorted_x_joins_the_rows_in_their_order() {
        AppFixture f;
        // The five rows have the X values 3, missing, 1, 2 and 5, and the row at X = 2 lacks its
        // value. This covers a backward step, a gap in X and a gap in Y in one small file.
        f.open(f.write("luecke.csv", "Time_s;a\n3;30\n;20\n1;10\n2;\n5;50\n"));
        QCOMPARE(graph_names(f), QStringList({"a"}));
        // Drawn in row order, with a gap where the X or the value is missing.
        auto* curve = qobject_cast<QCPCurve*>(plot_of(f)->plottable(0));
        // QCPGraph keeps its points sorted by key and would join 1 to 3. QCPCurve orders them by a
        // separate parameter, so the line can run backwards from 3 to 1. The cast fails if the
        // chart chose a graph.
        QVERIFY(curve);
        // All five rows keep a point, including the incomplete ones. The NaN key at position 1 is
        // what breaks the line; dropping that row would join 3 and 1 directly.
        QCOMPARE(curve->data()->size(), 5);
        QCOMPARE(curve->data()->at(0)->key, 3.0);
        QVERIFY(std::isnan(curve->data()->at(1)->key));
        QCOMPARE(curve->data()->at(2)->key, 1.0);
        // The range comes from the smallest and largest X that are present, 1 and 5, and not from
        // the first and last row, which would give 3 to 5. The missing X must not turn the limits
        // into NaN.
        QCOMPARE(plot_of(f)->xAxis->range(), QCPRange(1, 5));
        QCOMPARE(int(f.app->chart().shared_x().size()), 5);
        // full_xlim() may hold nothing, so it is tested before its limits are read; a failure here
        // leaves the test before the dereference.
        QVERIFY(f.app->chart().full_xlim());
        QCOMPARE(f.app->chart().full_xlim()->left, 1.0);
        QCOMPARE(f.app->chart().full_xlim()->right, 5.0);
    }

    void legend_clicks_hide_and_fade_without_status() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        QString status = f.status();
        // The two cases click beside the text and on the text of the legend entry. Each case
        // clicks twice and so ends with the curve visible again, which gives the second case the
        // same starting state.
        struct Case {
            bool on_text;
        } cases[] = {{false}, {true}};
        for (const Case& c : cases) {
            click_legend(f, "a", c.on_text);
            // The state must agree in three places: the plottable, the legend entry and the
            // chart's own list of curves. The entry is faded to 0.25 and not removed, since it is
            // what the second click needs to bring the curve back.
            QVERIFY(!plot_of(f)->plottable(0)->visible());
            QCOMPARE(legend_item(f, "a")->alpha(), 0.25);
            QCOMPARE(legend_item(f, "b")->alpha(), 1.0);
            QVERIFY(!f.app->chart().curves().find("a")->visible());
            click_legend(f, "a", c.on_text);
            QVERIFY(plot_of(f)->plottable(0)->visible());
            QCOMPARE(legend_item(f, "a")->alpha(), 1.0);
            QCOMPARE(f.status(), status);
        }
    }

    void the_chart_menu_shows_and_hides_curves() {
        AppFixture f;
        // Nothing drawn yet: no menu.
        QMenu* menu = open_chart_menu(f);
        QVERIFY(!menu->isVisible());
        QVERIFY(menu->actions().isEmpty());

        f.open(f.write("drei.csv", three_curves_csv()));
        click_y(f, "c");
        menu = open_chart_menu(f);
        QVERIFY(menu->isVisible());
        QStringList texts;
        // Separators have no text worth comparing, so they are written as "-". The list then fixes
        // the grouping and the order of the entries as well as their wording.
        for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(texts, QStringList({"Punktwerte beim Überfahren anzeigen", "Punktwerte per Linksklick anzeigen",
                                     "Alle sichtbaren Kurven am Zeitpunkt anzeigen", "Punktwert-Markierung löschen",
                                     "Sichtbare Diagrammdaten exportieren", "-", "Alle Kurven einblenden",
                                     "Alle Kurven ausblenden", "-", "a", "b", "c", "-", "Messcursor", "Rechte Achse",
                                     "Kanal berechnen…", "Datei verfolgen", "XY-Ansicht"}));
        QVERIFY(menu_entry(menu, "a")->isChecked());
        choose(f, menu, "b");
        QCOMPARE(f.status(), QString("Sichtbare Kurven im Diagramm: 2/3"));
        QVERIFY(!plot_of(f)->plottable(1)->visible());
        QCOMPARE(legend_item(f, "b")->alpha(), 0.25);

        // The menu is opened again after every choice, because its check marks have to be read
        // from the state that choice left behind.
        menu = open_chart_menu(f);
        QVERIFY(!menu_entry(menu, "b")->isChecked());
        choose(f, menu, "Alle Kurven ausblenden");
        QCOMPARE(f.status(), QString("Sichtbare Kurven im Diagramm: 0/3"));
        menu = open_chart_menu(f);
        for (const char* name : {"a", "b", "c"}) QVERIFY(!menu_entry(menu, name)->isChecked());
        choose(f, menu, "Alle Kurven einblenden");
        QCOMPARE(f.status(), QString("Sichtbare Kurven im Diagramm: 3/3"));

        // The menu is built in the language of the moment it opens.
        QTest::mouseClick(f.app->top_bar->language_buttons.at("en"), Qt::LeftButton);
        AppFixture::settle();
        menu = open_chart_menu(f);
        QVERIFY(menu_entry(menu, "Hide all series"));
        // No entry is chosen this time, so the menu is closed by hand. The next click then reaches
        // the button and the last check looks at a menu that was not left open.
        menu->hide();

        // After the chart is cleared there is nothing to show or hide.
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        menu = open_chart_menu(f);
        QVERIFY(!menu->isVisible());
    }

    void a_hidden_curve_stays_hidden_while_it_stays_drawn() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        // The curve is hidden first and then taken through a zoom, an added column and a change of
        // X. Each of these can redraw the chart, and none may bring the curve back.
        click_legend(f, "a", false);
        plot_of(f)->xAxis->setRange(3, 6);
        AppFixture::settle();
        click_y(f, "c");
        pick_x(f, "SampleIndex");
        QCOMPARE(graph_names(f), QStringList({"a", "b", "c"}));
        QVERIFY(!plot_of(f)->plottable(0)->visible());
        QCOMPARE(legend_item(f, "a")->alpha(), 0.25);
        QVERIFY2(f.status().contains("sichtbar: 2"), qPrintable(f.status()));
        // Leaving the chart forgets it: selected again, it is shown.
        click_y(f, "a");
        QCOMPARE(graph_names(f), QStringList({"b", "c"}));
        click_y(f, "a");
        // Curves are drawn in column order and not in the order they were selected: a was picked
        // last and still comes first. That is why plottable(0) is a again in the next check.
        QCOMPARE(graph_names(f), QStringList({"a", "b", "c"}));
        QVERIFY(plot_of(f)->plottable(0)->visible());
    }

    void overview_of_a_csv_of_a_log_and_in_english() {
        AppFixture f;
        std::string csv_path = f.write("werte.csv", "x;y;Name\n1;2;a\n3;4;b\n");
        f.open(csv_path);
        QStringList lines = overview_lines(f);
        QCOMPARE(lines.mid(0, 12), QStringList({"Datei:\twerte.csv", "Pfad:\t" + QString::fromStdString(csv_path),
                                                 "Dateiformat:\tCSV", "Zeilen:\t2", "Spalten:\t3",
                                                 "Erkannter Trenner:\t;", "Erkannte Kodierung:\tutf-8-sig",
                                                 "Excel-Blatt:\t-", "Log-Titel:\t-", "Log-Geräte:\t-",
                                                 "Log-Kanaldefinitionen:\t-", "Log-Ereignisse:\t-"}));
        QCOMPARE(lines.mid(12, 9),
                 QStringList({"Timeline-Vorschlag:\t[Index] Zeilennummer", "Quellspalte Timeline:\tIndex",
                              "Numerische Spalten:\t2", "Aktuell ausgewählte Y-Spalten:\t2",
                              "Aktiver Zeitbereich:\tvoller Bereich", "Zeilen im aktiven Bereich:\t2",
                              "Sichtbare Kurven im Diagramm:\t2", "Aus SQLite-Historie geladen:\tNein",
                              "Verfügbare Excel-Blätter:\t-"}));
        QCOMPARE(lines.mid(21), QStringList({"", "Ausgewählte Y-Spalten", "x, y", "", "Erste geeignete Y-Spalten",
                                             "x, y", "", "Verfügbare Timeline-Optionen", "[Index] Zeilennummer"}));

        // A log: its title, devices and plain counts, while rows use separators.
        f.open(f.write("flug.log", jeti_log(1100, true)));
        lines = overview_lines(f);
        const auto& meta = f.app->load_flow().meta();
        QCOMPARE(lines[8], QString("Log-Titel:\tTestflug"));
        QCOMPARE(lines[9], QString("Log-Geräte:\tRx, MGPS"));
        QCOMPARE(lines[3], "Zeilen:\t" + QString::fromStdString(veltaro::count_text(
                                                std::int64_t(f.app->load_flow().data()->row_count()))));
        QVERIFY(lines[3].contains(','));
        QString events = QString::fromStdString(veltaro::meta_text(meta, "log_event_count"));
        // toInt() gives 0 for text with a thousands separator, so this check proves both that
        // there are at least 1000 events and that their count is stored as plain digits.
        QVERIFY2(events.toInt() >= 1000, qPrintable(events));
        QCOMPARE(lines[11], "Log-Ereignisse:\t" + events);
        QCOMPARE(lines[10], "Log-Kanaldefinitionen:\t" + QString::fromStdString(veltaro::meta_text(meta, "log_definition_count")));

        // In English the labels change and the reader's values stay.
        QTest::mouseClick(f.app->top_bar->language_buttons.at("en"), Qt::LeftButton);
        AppFixture::settle();
        lines = overview_lines(f);
        QCOMPARE(lines[0], QString("File:\tflug.log"));
        // The positions are those of the German text: 8 is the log title, 16 = 12 + 4 the active
        // range and 19 = 12 + 7 the history line. Switching the language must not reorder the
        // lines.
        QCOMPARE(lines[8], QString("Log title:\tTestflug"));
        QCOMPARE(lines[16], QString("Active time range:\tfull range"));
        QCOMPARE(lines[19], QString("Loaded from SQLite history:\tNo"));
        QVERIFY(lines.contains("Selected Y columns"));
    }

    void date_ticks_are_few_and_concise() {
        // Spans from a fraction of a second to decades, from odd starting points.
        const double spans[] = {0.4 / 86400, 7.0 / 86400, 50.0 / 86400, 40.0 / 1440, 5.0 / 24, 30.0 / 24,
                                6, 75, 213, 300, 1100, 14600};
        // Day numbers count days from 1970-01-01. The start 19999.999 lies 86.4 seconds before a
        // midnight, so a span of 50 seconds stretched by 1.9 to 95 seconds crosses into the next
        // day, where the date can no longer be common to all ticks.
        const double starts[] = {19727.0 /* 2024-01-05 */, 19727.437, 19843.91 /* 2024-04-30 */, 19999.999};
        for (double span : spans) {
            for (double start : starts) {
                // Stretching moves each span across the points where the tick step changes: 5
                // hours become 6.85 and 9.5 hours. A step that suits one length may give too many
                // or too few ticks at the next.
                for (double stretch : {1.0, 1.37, 1.9}) {
                    veltaro::ui::DayNumberTicker ticker;
                    QVector<double> ticks, subticks;
                    QVector<QString> labels;
                    ticker.generate(QCPRange(start, start + span * stretch), QLocale::c(), 'g', 6, ticks, &subticks,
                                    &labels);
                    // The common text belongs to the ticks just generated, so it is read after
                    // generate(). A new ticker for each case keeps the text of an earlier range
                    // out of the result.
                    const QString common = ticker.common_text();
                    QString where = QString("%1 days x%2 from %3: %4 ticks, common '%5'")
                                        .arg(span).arg(stretch).arg(start, 0, 'f', 3).arg(ticks.size()).arg(common);
                    QVERIFY2(ticks.size() >= 4 && ticks.size() <= 10, qPrintable(where));
                    // A set drops duplicates, so equal sizes mean that no two ticks carry the same
                    // label. Labels cut too short, such as whole minutes on ticks 10 seconds
                    // apart, would fail here.
                    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
                    // The common part and a label read together as the start of the tick's date-time.
                    for (int i = 0; i < ticks.size(); ++i) {
                        auto us = veltaro::from_day_number(ticks[i]);
                        QVERIFY(us);
                        // Near day 20000 a double resolves about 0.3 microseconds, so a tick meant
                        // for 12:00:00 may come back as 11:59:59.999999. Rounding to whole
                        // milliseconds restores the intended time; without it the text would begin
                        // with the wrong second.
                        QString full = QString::fromStdString(veltaro::format_datetime(
                            std::llround(double(*us) / 1000.0) * 1000, "%Y-%m-%d %H:%M:%S.%f"));
                        QVERIFY2(full.startsWith(common), qPrintable(where + " at " + full));
                        // With the common text "2024-01-05" and the tick 12:30, rest is "
                        // 12:30:00.000000". Its first character has to be a separator, so that the
                        // common part ends between two fields. Once that is removed, the label
                        // "12:30" must be what rest begins with.
                        QString rest = common.isEmpty() ? full : full.mid(common.size());
                        if (!common.isEmpty()) {
                            QVERIFY2(QString(" -:").contains(rest.front()), qPrintable(where + " at " + full));
                            rest.remove(0, 1);
                        }
                        // Any text starts with an empty string, so an empty label has to be ruled
                        // out separately.
                        QVERIFY2(!labels[i].isEmpty() && rest.startsWith(labels[i]),
                                 qPrintable(where + " label " + labels[i] + " at " + full));
                    }
                }
            }
        }
    }
};

// The macro supplies main() with an application object and runs the slots. Because the Q_OBJECT
// class is defined in a .cpp file, the generated moc code has to be included after it.
QTEST_MAIN(ChartTest)
#include "ChartTest.moc"
