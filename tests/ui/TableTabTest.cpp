// The table tab through the real window: sampling and its note, the chart's
// zoom, the transposed view, the language switch, sorting and fitting.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "qcustomplot.h"
#include "ui/chart/ChartTab.h"
#include "ui/support/AppFixture.h"
#include "ui/support/TableProbe.h"

using veltaro::test::cell;
using veltaro::test::cell_alignment;
using veltaro::test::heading;
using veltaro::test::shown_columns;
using veltaro::test::shown_rows;
#include "ui/table/TableTab.h"

using namespace veltaro;
using veltaro::test::AppFixture;

namespace {

// A telemetry log of one receiver with two channels, one record per second:
// Time_from_start_s (the preselected time line) equals the row position.
std::string flight_log(int seconds) {
    // The header names a device Rx with two channels, and both sets of digits in a record belong
    // to it. In the value fields, the 2 before the digits places the decimal point, so 500 reads
    // as 5 and 510 as 5.1, which the tests rely on.
    std::string log = "# Flight 7\n"
                      "000000000;4200434692;0;Rx;\n"
                      "000000000;4200434692;1;U Rx;V\n"
                      "000000000;4200434692;2;Q;%\n";
    for (int i = 0; i < seconds; ++i) {
        char line[96];
        // The stamps begin at 1000 ms, not 0, so the time from start is still 0 for the first
        // record and i for record i. The voltage repeats every 50 records and the quality every
        // 10, which gives the sorting test many equal keys.
        std::snprintf(line, sizeof line, "%09d;4200434692;1;1;2;%d;2;0;0;%d\n", 1000 + i * 1000, 500 + i % 50,
                      90 + i % 10);
        log += line;
    }
    return log;
}

ui::TableTab* tab(AppFixture& f) { return f.app->table_tab; }
QTreeView* tree(AppFixture& f) { return f.app->table_tab->tree; }
QString note(AppFixture& f) { return f.app->table_tab->table_note_label->text(); }

// Reads the cells as the view shows them, top to bottom, so after a sort the result is in screen
// order and not in file order.
QStringList column(AppFixture& f, int c) {
    QStringList out;
    for (int r = 0; r < shown_rows(tree(f)); ++r) out << cell(tree(f), r, c);
    return out;
}

QStringList headings(AppFixture& f) {
    QStringList out;
    for (int c = 0; c < shown_columns(tree(f)); ++c) out << heading(tree(f), c);
    return out;
}

// A choice from the combo's list, as the user makes it.
void choose(QComboBox* combo, const QString& text) {
    // A failed check here leaves only this helper, not the test that called it; the test is still
    // marked as failed but goes on with the old choice.
    int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    // Setting the index from code does not emit activated, which Qt keeps for choices by the user,
    // so it is emitted by hand. The index is set first, so that a slot reading the combo finds the
    // new entry.
    emit combo->activated(i);
    AppFixture::settle();
}

// A zoom or pan of the chart to [a, b], then the idle refresh.
void zoom(AppFixture& f, double a, double b) {
    f.app->chart_tab->plot->xAxis->setRange(a, b);
    AppFixture::settle();
}

// A click on a heading of the table tab, which the user brings to the front first.
void click_heading(AppFixture& f, int c) {
    f.app->notebook->setCurrentWidget(f.app->table_tab);
    AppFixture::settle();
    QHeaderView* h = tree(f)->header();
    // The section position is relative to the visible part of the header, so the press goes to its
    // viewport and the column must be scrolled into view. Five pixels in from the left edge lands
    // inside the section.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
    AppFixture::settle();
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own AppFixture, so no
// zoom, sort order or combo choice carries over from one test to the next.
class TableTabTest : public QObject {
    Q_OBJECT
private slots:
    void before_a_load_the_controls_change_nothing() {
        AppFixture f;
        choose(tab(f)->mode_combo, "transponiert");
        choose(tab(f)->points_combo, "50");
        QCOMPARE(note(f), QString());
        QCOMPARE(shown_columns(tree(f)), 0);
        // The scope combo of the chosen mode is the usable one.
        QVERIFY(!tab(f)->normal_scope_combo->isEnabled());
        QVERIFY(tab(f)->transpose_scope_combo->isEnabled());
    }

    void log_sampled_every_ten_seconds() {
        AppFixture f;
        f.open(f.write("flight.log", flight_log(2500)));
        QCOMPARE(headings(f), (QStringList{"#", "Time_ms", "Time_s", "Time_from_start_ms", "Time_from_start_s",
                                           "Time_rel", "SampleIndex", "Rx | U Rx (V)", "Rx | Q (%)"}));
        // 2500 seconds at a step of 10 would give 250 rows, so the limit of 200 points cuts the
        // table short: the last row is 1 + 199 x 10 = 1991.
        QCOMPARE(shown_rows(tree(f)), 200);
        QStringList numbers = column(f, 0);
        QCOMPARE(numbers.first(), QString("1"));
        QCOMPARE(numbers[1], QString("11"));
        QCOMPARE(numbers.last(), QString("1991"));
        QCOMPARE(note(f), QString("Normale Ansicht | alle Spalten | X-Spalte: Time_from_start_s | 200/200 Zeilen | "
                                  "Schrittweite 10 Sekunden | Bereich: voller Bereich | 2,500 Zeilen im Bereich"));
        QCOMPARE(int(cell_alignment(tree(f), 0, 0) & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
        QCOMPARE(cell(tree(f), 0, 7), QString("5"));
        // Row 1 is record 10, not record 1: 500 + 10 % 50 = 510, shown as 5.1 without the trailing
        // zero.
        QCOMPARE(cell(tree(f), 1, 7), QString("5.1"));

        // Points and step follow at once; the counts stay plain digits.
        choose(tab(f)->points_combo, "1000");
        // 1000 points 2 seconds apart need about 2000 seconds, which the 2500 in the log cover, so
        // the table is filled to its limit. At the former step of 10 only 250 rows would fit.
        choose(tab(f)->step_combo, "2");
        QCOMPARE(shown_rows(tree(f)), 1000);
        QVERIFY2(note(f).contains("| 1000/1000 Zeilen | Schrittweite 2 Sekunden |"), qPrintable(note(f)));
    }

    void zoom_narrows_the_table() {
        AppFixture f;
        f.open(f.write("flight.log", flight_log(1000)));
        // Both limits count as inside, so 100 records lie in the range. Sampling starts at the
        // left limit and takes 100, 110 up to 190; their row numbers are one higher, 101 to 191.
        zoom(f, 100, 199);
        QStringList numbers = column(f, 0);
        QCOMPARE(numbers.size(), 10);
        QCOMPARE(numbers.first(), QString("101"));
        QCOMPARE(numbers.last(), QString("191"));
        QCOMPARE(note(f), QString("Normale Ansicht | alle Spalten | X-Spalte: Time_from_start_s | 10/200 Zeilen | "
                                  "Schrittweite 10 Sekunden | Bereich: 100 bis 199 | 100 Zeilen im Bereich"));
        // A stretch without rows leaves a note and no table.
        zoom(f, 2000, 3000);
        QCOMPARE(note(f), QString("Normale Ansicht | Keine Daten im Bereich 2000 bis 3000"));
        QCOMPARE(shown_columns(tree(f)), 0);
        // The stored table goes along with the displayed one, so nothing can go on using the rows
        // of the earlier range.
        QVERIFY(!f.app->table().current_table());
        // The range reset brings every row back.
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        QVERIFY2(note(f).endsWith("| Bereich: voller Bereich | 1,000 Zeilen im Bereich"), qPrintable(note(f)));
    }

    void plot_scope_follows_the_y_selection() {
        AppFixture f;
        f.open(f.write("flight.log", flight_log(30)));
        // The chart scope keeps the row number, the chosen time line, Time_rel and the drawn
        // curves; the other time columns and SampleIndex drop out.
        choose(tab(f)->normal_scope_combo, "nur Diagrammwerte");
        QCOMPARE(headings(f), (QStringList{"#", "Time_from_start_s", "Time_rel", "Rx | U Rx (V)", "Rx | Q (%)"}));
        // Clearing the Y selection rebuilds the table with every column.
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        // Nine columns are the row number and the eight data columns. The scope combo was not
        // touched in between, so the empty Y selection alone brings them back.
        QCOMPARE(shown_columns(tree(f)), 9);
        QCOMPARE(headings(f).last(), QString("Rx | Q (%)"));
    }

    void transposed_with_date_time_headers_survives_a_language_switch() {
        AppFixture f;
        std::string csv = "Zeit;Temp;Druck;Ort\n";
        // The index is written as the seconds of the time stamp, so 60 rows are the most this
        // pattern can hold. The semicolon separates the fields, which leaves the comma free for
        // the decimals of Temp.
        for (int i = 0; i < 60; ++i) {
            char line[80];
            std::snprintf(line, sizeof line, "2024-03-07 14:05:%02d;%d,5;%d;Halle\n", i, 20 + i, 1000 + i);
            csv += line;
        }
        f.open(f.write("wetter.csv", csv));
        choose(f.app->controls->x_combo, "Zeit");
        // A zoom whose left limit lies beyond the calendar cannot be written as a range.
        zoom(f, -1e9, f.app->chart().full_xlim()->right - 0.0001);
        QCOMPARE(note(f), QString("Normale Ansicht | Ungültiger Bereich"));
        QCOMPARE(shown_columns(tree(f)), 0);
        // The zoom would otherwise stay in force and the table would remain empty for the checks
        // that follow.
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        choose(tab(f)->normal_scope_combo, "nur Diagrammwerte");
        choose(tab(f)->mode_combo, "transponiert");
        QVERIFY(!tab(f)->normal_scope_combo->isEnabled());
        QVERIFY(tab(f)->transpose_scope_combo->isEnabled());
        QStringList h = headings(f);
        // One heading for the names and six times, from second 0 to second 50 in steps of 10.
        QCOMPARE(h.size(), 7);
        QCOMPARE(h.mid(0, 3), (QStringList{"Messgröße", "07.03 14:05:00", "07.03 14:05:10"}));
        QCOMPARE(h.last(), QString("07.03 14:05:50"));
        // The transposed view has its own scope combo, still untouched here, and it starts with
        // the chart values: the X column Zeit and the text column Ort are left out until all
        // columns are chosen below.
        QCOMPARE(column(f, 0), (QStringList{"▶ Temp", "▶ Druck"}));
        // Row 1 is Druck and column 2 is the second sampled time, second 10, hence 1000 + 10.
        QCOMPARE(cell(tree(f), 1, 2), QString("1010"));
        QCOMPARE(tree(f)->columnWidth(0), 220);
        // 14 characters: 14 x 8 + 18 pixels, above the floor of 110.
        QCOMPARE(tree(f)->columnWidth(1), 130);
        QCOMPARE(int(cell_alignment(tree(f), 0, 1) & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
        QCOMPARE(note(f), QString("Transponiert | nur Diagrammwerte | 2 Messgrößen | 6/200 Zeitpunkte | "
                                  "Schrittweite 10 Sekunden | Bereich: voller Bereich"));
        choose(tab(f)->transpose_scope_combo, "alle Spalten");
        QCOMPARE(column(f, 0), (QStringList{"▶ Zeit", "▶ Temp", "▶ Druck", "▶ Ort"}));

        QTest::mouseClick(f.app->top_bar->language_buttons.at("es"), Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(tab(f)->mode_combo->currentText(), QString("transpuesta"));
        QCOMPARE(tab(f)->transpose_scope_combo->currentText(), QString("todas las columnas"));
        QCOMPARE(tab(f)->normal_scope_combo->currentText(), QString("solo valores del gráfico"));
        QCOMPARE(tab(f)->mode_combo->itemText(0), QString("normal"));
        QCOMPARE(tab(f)->transpose_scope_combo->itemText(0), QString("solo valores del gráfico"));
        QVERIFY(!tab(f)->normal_scope_combo->isEnabled());
        // The switch translates the combos and the note, while the table on screen keeps its
        // heading and its four rows. The chosen entries must survive the new texts too.
        QCOMPARE(headings(f).first(), QString("Messgröße"));
        QCOMPARE(shown_rows(tree(f)), 4);
        QCOMPARE(note(f), QString("Transpuesta | todas las columnas | 4 magnitudes | 6/200 puntos | "
                                  "Paso 10 segundos | Rango: rango completo"));
    }

    void sorting_by_headings_and_a_zoom_afterwards() {
        AppFixture f;
        f.open(f.write("flight.log", flight_log(1000)));
        click_heading(f, 0);
        QCOMPARE(headings(f).first(), QString("# ▲"));
        QCOMPARE(column(f, 0).first(), QString("1"));
        click_heading(f, 0);
        QCOMPARE(headings(f).first(), QString("# ▼"));
        QStringList numbers = column(f, 0);
        // 1000 records at a step of 10 give 100 rows, numbered 1 to 991, so the point limit plays
        // no part here.
        QCOMPARE(numbers.first(), QString("991"));
        QCOMPARE(numbers.last(), QString("1"));
        // Each column keeps its own next direction; equal keys keep their order.
        click_heading(f, 7);
        QCOMPARE(headings(f)[7], QString("Rx | U Rx (V) ▲"));
        QCOMPARE(headings(f)[0], QString("#"));
        QCOMPARE(column(f, 7).first(), QString("5"));
        // The voltage is 5 at records 0, 50, 100 and so on, rows 1, 51, 101 up to 951. The sort
        // works on the rows as they stand, which were descending by number, so these ties come out
        // as 951, 901, 851; starting from the file order would give 1, 51, 101.
        QCOMPARE(column(f, 0).mid(0, 3), (QStringList{"951", "901", "851"}));
        // "#" went up and down, so its own next direction is up again.
        click_heading(f, 0);
        QCOMPARE(headings(f).first(), QString("# ▲"));
        QCOMPARE(headings(f)[7], QString("Rx | U Rx (V)"));
        click_heading(f, 7);
        QCOMPARE(headings(f)[7], QString("Rx | U Rx (V) ▼"));
        QCOMPARE(column(f, 7).first(), QString("5.4"));
        // The raw table keeps the sampled order whatever the screen shows.
        QCOMPARE(f.app->table().current_table()->table->column(0).number_at(0), 1.0);
        zoom(f, 100, 199);
        // Rebuilding discards the sort. Had the descending voltage order been kept, a 5.4 volt row
        // such as 141 would be on top instead of 101.
        QCOMPARE(column(f, 0).first(), QString("101"));
        for (const QString& h : headings(f)) QVERIFY2(!h.endsWith("▲") && !h.endsWith("▼"), qPrintable(h));
    }

    void fitting_widths() {
        AppFixture f;
        const std::string long_name(40, 'L');
        std::string csv = "n;" + long_name + ";k\n";
        for (int i = 0; i < 5; ++i) csv += std::to_string(i) + ";" + std::to_string(i * 2) + ";x\n";
        // Without a table, fitting does nothing.
        QString before = f.status();
        QTest::mouseClick(tab(f)->autofit_button, Qt::LeftButton);
        QCOMPARE(f.status(), before);
        f.open(f.write("breit.csv", csv));
        QCOMPARE(tree(f)->columnWidth(0), 65);
        // Column 0 is the row number, so the file's columns start at 1: the 40-letter heading is
        // column 2 and k is column 3.
        QCOMPARE(tree(f)->columnWidth(2), 260);
        QCOMPARE(tree(f)->columnWidth(3), 90);
        QTest::mouseClick(tab(f)->autofit_button, Qt::LeftButton);
        // Fitting may go wider than the 260 pixels used while building, but the row number column
        // keeps its width.
        QCOMPARE(tree(f)->columnWidth(2), 320);
        QCOMPARE(tree(f)->columnWidth(0), 65);
        QCOMPARE(f.status(), QString("Spaltenbreiten an den sichtbaren Inhalt angepasst"));
        // A rebuild applies the building widths again.
        choose(tab(f)->step_combo, "1");
        QCOMPARE(tree(f)->columnWidth(2), 260);
    }
};

// Supplies main with the application object the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TableTabTest)
#include "TableTabTest.moc"
