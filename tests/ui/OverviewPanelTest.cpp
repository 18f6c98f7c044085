// The data overview under the chart through the real window: what it shows
// after a load, and which actions refresh it and which leave it as it was.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "ui/imports/ImportsTab.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

// Time_s 0..1199, thirty numeric columns c01..c30 (cK = K * t) and a text column.
std::string wide_csv() {
    std::string csv = "Time_s";
    // The padding turns 1 into "c01". With Time_s and Name the header has 1 + 30 + 1 = 32 columns,
    // 31 of them numeric, and the tests below count on both numbers.
    for (int c = 1; c <= 30; ++c) csv += ";c" + QString::number(c).rightJustified(2, '0').toStdString();
    csv += ";Name\n";
    for (int t = 0; t < 1200; ++t) {
        csv += std::to_string(t);
        // In the row for t = 100, c02 holds 200 and c30 holds 3000.
        for (int c = 1; c <= 30; ++c) csv += ";" + std::to_string(c * t);
        csv += ";n" + std::to_string(t) + "\n";
    }
    return csv;
}

// Builds the list as the panel prints it: names(1, 3) gives "c01, c02, c03".
QString names(int first, int last) {
    QStringList out;
    for (int c = first; c <= last; ++c) out << "c" + QString::number(c).rightJustified(2, '0');
    return out.join(", ");
}

QString line(AppFixture& f, int number) { return overview_lines(f).value(number - 1); }

// Settles after the click, so that the panel has its new texts before a test reads them.
void click_language(AppFixture& f, const char* code) {
    QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
    AppFixture::settle();
}

} // namespace

class OverviewPanelTest : public QObject {
    Q_OBJECT
private slots:
    void the_values_line_up_in_every_language() {
        AppFixture f;
        f.open(f.write("messung.csv", wide_csv()));
        QPlainTextEdit* text = f.app->chart_tab->info_text;
        // The window starts in German, where the "de" button is disabled, so the first round
        // measures the layout as the load left it.
        for (const char* code : {"de", "en", "es"}) {
            click_language(f, code);
            // Where each label line's value starts, and where its label ends.
            QSet<int> value_starts;
            int widest_label = 0;
            for (int i = 0; i < 21; ++i) {
                const QTextBlock block = text->document()->findBlockByNumber(i);
                const int tab = block.text().indexOf('\t');
                // The label has to end in a colon directly before the tab, since the two positions
                // measured below are taken from that tab.
                QVERIFY2(tab > 0 && block.text()[tab - 1] == ':', qPrintable(block.text()));
                QTextCursor at(block);
                // A cursor in front of the tab stands at the right edge of the label; one position
                // further, behind the tab, it stands where the value begins.
                at.setPosition(block.position() + tab);
                widest_label = std::max(widest_label, text->cursorRect(at).left());
                at.setPosition(block.position() + tab + 1);
                value_starts << text->cursorRect(at).left();
            }
            // The set keeps distinct positions only, so one entry means that all 21 values start
            // at the same x. This also has to hold before begin() is read below.
            QVERIFY2(value_starts.size() == 1, code);
            // A tab stop that is too narrow for the longest label would not leave the values clear
            // of it, so their start must lie beyond the widest label.
            QVERIFY2(*value_starts.begin() > widest_label, code);
        }
    }

    void a_load_fills_every_line_and_the_three_lists() {
        AppFixture f;
        // Before any data a language change leaves the panel empty.
        click_language(f, "en");
        click_language(f, "de");
        QCOMPARE(f.app->chart_tab->info_text->toPlainText(), QString());

        std::string path = f.write("messung/breit.csv", wide_csv());
        f.open(path);
        QStringList lines = overview_lines(f);
        // The encoding is read from the load's own record, so the test does not fix which name is
        // detected. Entries that a CSV file does not have show "-". Two Y columns are already
        // selected after the load, and both are drawn.
        QCOMPARE(lines.mid(0, 21),
                 QStringList({"Datei:\tbreit.csv", "Pfad:\t" + QString::fromStdString(path), "Dateiformat:\tCSV",
                              "Zeilen:\t1,200", "Spalten:\t32", "Erkannter Trenner:\t;",
                              "Erkannte Kodierung:\t" + QString::fromStdString(veltaro::meta_text(f.app->load_flow().meta(), "encoding")),
                              "Excel-Blatt:\t-", "Log-Titel:\t-", "Log-Geräte:\t-", "Log-Kanaldefinitionen:\t-",
                              "Log-Ereignisse:\t-", "Timeline-Vorschlag:\tTime_s",
                              "Quellspalte Timeline:\tTime_s", "Numerische Spalten:\t31",
                              "Aktuell ausgewählte Y-Spalten:\t2", "Aktiver Zeitbereich:\tvoller Bereich",
                              "Zeilen im aktiven Bereich:\t1,200", "Sichtbare Kurven im Diagramm:\t2",
                              "Aus SQLite-Historie geladen:\tNein", "Verfügbare Excel-Blätter:\t-"}));
        // The list of suitable columns stops at twelve names: Time_s and c01 to c11, out of 31
        // numeric columns.
        QCOMPARE(lines.mid(21, 6), QStringList({"", "Ausgewählte Y-Spalten", "c01, c02", "",
                                                "Erste geeignete Y-Spalten", "Time_s, " + names(1, 11)}));
        QCOMPARE(lines.mid(27), QStringList({"", "Verfügbare Timeline-Optionen", "Time_s", "[Index] Zeilennummer"}));

        // All 30 listed columns selected: the count names 30, the list the first 20.
        QTest::mouseClick(f.app->controls->select_all_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(line(f, 16), QString("Aktuell ausgewählte Y-Spalten:\t31"));
        QCOMPARE(line(f, 19), QString("Sichtbare Kurven im Diagramm:\t31"));
        QCOMPARE(line(f, 24), "Time_s, " + names(1, 19));
    }

    void text_only_data_shows_the_none_texts() {
        AppFixture f;
        // Neither column holds numbers, so nothing is selected or drawn, and the two column lists
        // show a sentence in place of names.
        f.open(f.write("namen.csv", "Name;Ort\nAnna;Bonn\nBert;Köln\n"));
        QCOMPARE(line(f, 15), QString("Numerische Spalten:\t0"));
        QCOMPARE(line(f, 16), QString("Aktuell ausgewählte Y-Spalten:\t0"));
        QCOMPARE(line(f, 19), QString("Sichtbare Kurven im Diagramm:\t0"));
        QCOMPARE(line(f, 24), QString("Keine Y-Spalten ausgewählt"));
        QCOMPARE(line(f, 27), QString("Keine numerischen Spalten erkannt"));
    }

    void a_redraw_over_no_rows_refreshes_the_panel() {
        AppFixture f;
        // A header without rows still loads as two columns, and the row counts show 0.
        f.open(f.write("leer.csv", "a;b\n"));
        QCOMPARE(line(f, 4), QString("Zeilen:\t0"));
        QCOMPARE(line(f, 18), QString("Zeilen im aktiven Bereich:\t0"));
        // With every column listed, selecting one redraws over no rows.
        QTest::mouseClick(f.app->controls->numeric_only_check, Qt::LeftButton);
        AppFixture::settle();
        click_y(f, "a");
        QCOMPARE(chart_title(f), QString::fromStdString(f.app->tr("plot_reason_no_visible_data")));
        QCOMPARE(f.status(), QString("Keine Daten im sichtbaren Bereich: voller Bereich"));
        // The selection is counted although no row could be drawn for it, which shows that the
        // panel was refreshed by the redraw over no rows.
        QCOMPARE(line(f, 16), QString("Aktuell ausgewählte Y-Spalten:\t1"));
        QCOMPARE(line(f, 24), QString("a"));
    }

    void zoom_and_reset_refresh_the_active_range() {
        AppFixture f;
        f.open(f.write("breit.csv", wide_csv()));
        // Time_s holds whole numbers, so the rows from 100 to 300 lie in this range, 201 in all,
        // with the one at the upper limit counted.
        plot_of(f)->xAxis->setRange(99.5, 300);
        AppFixture::settle();
        QCOMPARE(line(f, 17), QString("Aktiver Zeitbereich:\t99.5 bis 300"));
        QCOMPARE(line(f, 18), QString("Zeilen im aktiven Bereich:\t201"));
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(line(f, 17), QString("Aktiver Zeitbereich:\tvoller Bereich"));
        QCOMPARE(line(f, 18), QString("Zeilen im aktiven Bereich:\t1,200"));
    }

    void a_selection_change_refreshes_but_hiding_and_clearing_do_not() {
        AppFixture f;
        f.open(f.write("breit.csv", wide_csv()));
        // c01 and c02 are selected by the load, so this click makes three.
        click_y(f, "c05");
        QCOMPARE(line(f, 16), QString("Aktuell ausgewählte Y-Spalten:\t3"));
        QCOMPARE(line(f, 19), QString("Sichtbare Kurven im Diagramm:\t3"));
        QCOMPARE(line(f, 24), QString("c01, c02, c05"));

        // Hiding a curve through the legend leaves the panel; the next refresh counts it.
        QString before = f.app->chart_tab->info_text->toPlainText();
        click_legend(f, "c02", false);
        // The curves follow the order of the selection, c01, c02, c05, so index 1 is c02. Without
        // this check the unchanged panel could just mean that the legend click missed.
        QVERIFY(!plot_of(f)->plottable(1)->visible());
        QCOMPARE(f.app->chart_tab->info_text->toPlainText(), before);
        // A change of range refreshes the panel, and now the hidden c02 is left out: two of three
        // curves.
        plot_of(f)->xAxis->setRange(10, 20);
        AppFixture::settle();
        QCOMPARE(line(f, 19), QString("Sichtbare Kurven im Diagramm:\t2"));

        // Clearing the selection empties the chart but leaves the panel as it was.
        before = f.app->chart_tab->info_text->toPlainText();
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(chart_title(f), QString::fromStdString(f.app->tr("plot_reason_selection_cleared")));
        QCOMPARE(f.status(), QString::fromStdString(f.app->tr("status_selection_cleared")));
        QCOMPARE(f.app->chart_tab->info_text->toPlainText(), before);

        // One column drawn again, then unselected: a redraw without a Y column
        // leaves the panel and the status line alone.
        click_y(f, "c07");
        QCOMPARE(line(f, 24), QString("c07"));
        // The range of 10 to 20 set earlier is gone; the chart drawn after the clearing starts
        // with the full range.
        QCOMPARE(line(f, 17), QString("Aktiver Zeitbereich:\tvoller Bereich"));
        before = f.app->chart_tab->info_text->toPlainText();
        QString status = f.status();
        // The second click on the same name takes it out of the selection again.
        click_y(f, "c07");
        QCOMPARE(chart_title(f), QString::fromStdString(f.app->tr("plot_reason_no_y")));
        QCOMPARE(f.app->chart_tab->info_text->toPlainText(), before);
        QCOMPARE(f.status(), status);
    }

    void a_language_change_relabels_and_keeps_the_readers_values() {
        AppFixture f;
        f.open(f.write("breit.csv", wide_csv()));
        // Read once before any switch, so each language is compared with the value found at
        // loading, which must not be translated or lost.
        const std::string encoding = veltaro::meta_text(f.app->load_flow().meta(), "encoding");
        struct Case {
            const char* code;
            QString rows, encoding, history, selected_heading;
        } cases[] = {
            {"en", "Rows:\t1,200", "Detected encoding:\t", "Loaded from SQLite history:\tNo", "Selected Y columns"},
            {"de", "Zeilen:\t1,200", "Erkannte Kodierung:\t", "Aus SQLite-Historie geladen:\tNein",
             "Ausgewählte Y-Spalten"},
        };
        // English comes first because the window starts in German; that way both clicks really
        // change the language.
        for (const Case& c : cases) {
            click_language(f, c.code);
            veltaro::Translator t(c.code);
            QCOMPARE(line(f, 1), QString::fromStdString(t.tr("info_file")) + ":\tbreit.csv");
            QCOMPARE(line(f, 4), c.rows);
            QCOMPARE(line(f, 7), c.encoding + QString::fromStdString(encoding));
            QCOMPARE(line(f, 17), QString::fromStdString(t.tr("info_active_range") + ":\t" + t.tr("range_full_short")));
            QCOMPARE(line(f, 20), c.history);
            QCOMPARE(line(f, 23), c.selected_heading);
        }
        click_language(f, "es");
        veltaro::Translator es("es");
        QCOMPARE(line(f, 29), QString::fromStdString(es.tr("info_timeline_options")));
        QCOMPARE(line(f, 20), QString::fromStdString(es.tr("info_loaded_from_history") + ":\t" + es.tr("no")));
    }

    void a_history_reload_shows_the_reloads_record() {
        AppFixture f;
        std::string path = f.write("flug.csv", "Time_s;Höhe\n0;100\n1;101\n2;103\n");
        f.open(path);
        // This second import moves flug.csv to the second place in the imports list, which is why
        // item 1 is picked below. It also means that the reload has to replace other data.
        f.open(f.write("anders.csv", "x,y\n1,2\n"));
        f.app->notebook->setCurrentIndex(2);
        AppFixture::settle();
        QTreeWidget* tree = f.app->imports_tab->import_tree;
        // The old selection is cleared first, so that the button acts on this one import alone.
        tree->clearSelection();
        tree->topLevelItem(1)->setSelected(true);
        QTest::mouseClick(f.app->imports_tab->load_import_button, Qt::LeftButton);
        AppFixture::settle();
        QStringList lines = overview_lines(f);
        // The name, path and format are those of the first file, but the data come from the
        // database and not from the CSV: no separator is shown, and the encoding line names SQLite
        // as the source.
        QCOMPARE(lines.mid(0, 8), QStringList({"Datei:\tflug.csv", "Pfad:\t" + QString::fromStdString(path),
                                               "Dateiformat:\tCSV", "Zeilen:\t3", "Spalten:\t2",
                                               "Erkannter Trenner:\t-", "Erkannte Kodierung:\taus SQLite geladen",
                                               "Excel-Blatt:\t-"}));
        QCOMPARE(lines[19], QString("Aus SQLite-Historie geladen:\tJa"));
        QCOMPARE(lines[20], QString("Verfügbare Excel-Blätter:\t-"));
        QCOMPARE(lines[23], QString("Höhe"));
    }

    void a_range_beyond_the_calendar_is_invalid_with_no_rows() {
        AppFixture f;
        f.open(f.write("uhr.csv", "Zeit;Wert\n2024-01-05 10:00:00;1\n2024-01-05 11:00:00;2\n"
                                  "2024-01-05 12:00:00;3\n"));
        pick_x(f, "Zeit");
        QVERIFY(f.app->chart().x_is_datetime());
        QCOMPARE(line(f, 18), QString("Zeilen im aktiven Bereich:\t3"));
        // Panned far past the year 9999: no date-time names that range.
        plot_of(f)->xAxis->setRange(4.0e6, 4.1e6);
        AppFixture::settle();
        // Only the panel calls the range invalid and counts no rows in it. The label at the chart
        // and the status line show the text for the full range, and the status line still counts
        // the curve as visible, 1 of 1, though no row lies in the range.
        QCOMPARE(line(f, 17), QString("Aktiver Zeitbereich:\tungültiger Bereich"));
        QCOMPARE(line(f, 18), QString("Zeilen im aktiven Bereich:\t0"));
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: voller Bereich"));
        QCOMPARE(f.status(), QString("Aktiver Bereich: voller Bereich | sichtbare Kurven: 1/1"));
    }
};

// Runs the slots one after another in a single QApplication; each one opens and closes its own
// window through its fixture.
QTEST_MAIN(OverviewPanelTest)
#include "OverviewPanelTest.moc"
