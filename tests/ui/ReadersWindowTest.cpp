// Logs and workbooks opened through the window.
#include <QPlainTextEdit>
#include <QTest>
#include <atomic>
#include <memory>
#include <filesystem>
#include <sys/stat.h>
#include <xlsxwriter.h>

#include "core/data/DataFileLoader.h"
#include "ui/chart/ChartTab.h"
#include "ui/imports/ImportsTab.h"
#include "ui/support/AppFixture.h"
#include "ui/support/FileDrop.h"

using namespace veltaro;
using veltaro::test::AppFixture;
using veltaro::test::drop_on;

// Writes or picks a data file, opens it through the running window and reads the result back from
// the status line, the overview text, the dialogs and the import history. Each test builds its own
// AppFixture, so nothing carries over from one to the next. The tests of refused input first load
// a small good file, gut.csv. That gives them something to compare with afterwards: the failed
// open must raise one error dialog and set the failure status, while the load flow still points at
// gut.csv.
class ReadersWindowTest : public QObject {
    Q_OBJECT
private slots:
    void a_log_shows_its_counts() {
        AppFixture f;
        std::string log = "# Flug 7\n";
        for (int i = 0; i < 8; ++i) log += "# Kommentar\n";
        // Three lines at time zero come before the measurements; the name in the second, Rx, is
        // the one the overview must list as the log's device.
        log += "000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n000000000;4200434692;2;Q;%\n";
        // Adding 1000000000 and cutting off the first digit pads the time to nine digits: t = 1
        // gives 000000100 and t = 1500 gives 000150000.
        for (int t = 1; t <= 1500; ++t)
            log += std::to_string(1000000000 + t * 100).substr(1) + ";4200434692;1;1;2;" + std::to_string(500 + t % 9) +
                   ";2;0;0;" + std::to_string(90 + t % 5) + "\n";
        // The event comes one step of 100 after the last measurement, so the times keep rising.
        // The row count expected below is one more than the loop's 1,500 lines.
        log += "000150100;0000000000;1;0;0;Landung\n";
        f.open(f.write("flug.log", log));
        QVERIFY2(f.status().startsWith("Geladen: 1,501 Zeilen | 9 Spalten | SQLite-Tabelle: dataset_"), qPrintable(f.status()));
        QString overview = f.app->chart_tab->info_text->toPlainText();
        QVERIFY2(overview.contains("Log-Titel:\tFlug 7"), qPrintable(overview));
        QVERIFY(overview.contains("Log-Ereignisse:\t1"));
        QVERIFY(overview.contains("Log-Geräte:\tRx"));
    }

    void a_workbook_whose_first_sheet_is_empty_loads_the_second() {
        AppFixture f;
        std::string path = (f.dir.path() / "messung.xlsx").string();
        lxw_workbook* wb = workbook_new(path.c_str());
        // This sheet gets no cells at all, yet its name must still appear in the overview's list
        // of sheets.
        workbook_add_worksheet(wb, "Leer");
        lxw_worksheet* data = workbook_add_worksheet(wb, "Daten");
        worksheet_write_string(data, 0, 0, "Zeit_s", nullptr);
        worksheet_write_string(data, 0, 1, "Druck", nullptr);
        // Row 0 holds the headers, so the data start at row 1: 0.5 and 1001 up to 2.0 and 1004,
        // the four rows the status must report.
        for (int r = 1; r <= 4; ++r) {
            worksheet_write_number(data, lxw_row_t(r), 0, r * 0.5, nullptr);
            worksheet_write_number(data, lxw_row_t(r), 1, 1000 + r, nullptr);
        }
        // libxlsxwriter writes the file only on closing, and closing also frees the workbook and
        // its sheets. It therefore has to come before the open, and wb and data must not be used
        // after it.
        QCOMPARE(int(workbook_close(wb)), int(LXW_NO_ERROR));
        f.open(path);
        QVERIFY2(f.status().startsWith("Geladen: 4 Zeilen | 2 Spalten"), qPrintable(f.status()));
        QString overview = f.app->chart_tab->info_text->toPlainText();
        QVERIFY2(overview.contains("Excel-Blatt:\tDaten"), qPrintable(overview));
        QVERIFY(overview.contains("Leer, Daten"));
        QVERIFY(overview.contains("Dateiformat:\tXLSX"));
    }

    void a_legacy_workbook_opens_with_its_sheet_names() {
        AppFixture f;
        // A legacy XLS file comes ready-made from the test data directory, since libxlsxwriter
        // writes only XLSX.
        f.open(std::string(VELTARO_TEST_DATA_DIR) + "/xls/kinds.xls");
        QVERIFY2(f.status().startsWith("Geladen: 5 Zeilen | 9 Spalten"), qPrintable(f.status()));
        QString overview = f.app->chart_tab->info_text->toPlainText();
        QVERIFY2(overview.contains("Dateiformat:\tXLS"), qPrintable(overview));
        QVERIFY(overview.contains("Excel-Blatt:\tMessung"));
        QVERIFY(overview.contains("Leer, Messung"));
    }

    void only_regular_files_are_read() {
        AppFixture f;
        f.open(f.write("gut.csv", "a;b\n1;2\n3;4\n"));
        // The names end like readable data files, so the extension alone gives no ground for
        // refusing them.
        const std::string fifo = (f.dir.path() / "rohr.csv").string(), folder = (f.dir.path() / "ordner.xlsx").string();
        QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
        std::filesystem::create_directory(folder);
        const std::string device = (f.dir.path() / "null.csv").string();
        // The link itself is harmless to create; opening it leads to a character device that never
        // reports an end of file.
        std::filesystem::create_symlink("/dev/zero", device);
        struct Case {
            std::string path;
            QString reason;
        } cases[] = {{fifo, "FIFO"}, {folder, "Is a directory"}, {device, "regular"}};
        for (const Case& c : cases) {
            // The dialogs pile up over the loop, so each case compares with the count taken just
            // before its own open.
            const std::size_t errors = f.dialogs->of_kind("error").size();
            f.open(c.path); // ends at once instead of blocking on the pipe or reading the device forever
            QCOMPARE(f.dialogs->of_kind("error").size(), errors + 1);
            const QString shown = f.dialogs->of_kind("error").back().text;
            QVERIFY2(shown.contains(c.reason), qPrintable(shown));
            QCOMPARE(f.status(), f.app->qtr("status_load_failed"));
            // What was shown before stays.
            QVERIFY(f.app->load_flow().path() == (f.dir.path() / "gut.csv").string());
        }
    }

    void a_csv_of_more_cells_than_a_table_holds_is_refused_with_its_size() {
        AppFixture f;
        f.open(f.write("gut.csv", "a;b\n1;2\n3;4\n"));
        // 99,999 separators make 100,000 header fields. The 20,000 lines below hold one value
        // each, so the file stays near 140 KB although rows times columns gives 2,000,000,000
        // cells.
        std::string wide(99'999, ';');
        wide += "\n";
        for (int i = 0; i < 20'000; ++i) wide += "1\n";
        f.open(f.write("breit.csv", wide));
        QCOMPARE(f.dialogs->of_kind("error").size(), std::size_t(1));
        QCOMPARE(f.dialogs->of_kind("error").back().text,
                 QString("Die CSV-Datei hat 20000 Zeilen x 100000 Spalten (2000000000 Zellen); aus einer Datei "
                         "dieser Größe werden höchstens 50000000 Zellen gelesen."));
        QCOMPARE(f.status(), f.app->qtr("status_load_failed"));
        QVERIFY(f.app->load_flow().path() == (f.dir.path() / "gut.csv").string());
        // Only gut.csv is in the history: the refused file left no import behind.
        QCOMPARE(f.app->imports_tab->import_tree->topLevelItemCount(), 1);
    }

    // The file is cut to nothing in the middle of the read (from the reader's
    // first progress report after its start): the window says so, stores
    // nothing and keeps what it showed.
    void a_file_that_changes_while_it_is_read_is_refused_and_the_shown_data_stay() {
        AppFixture f;
        // The flag is shared because the reader is copied into a std::function, and every copy and
        // the test itself must see the same one. Being atomic, it may be set from another thread
        // than the one that checks it.
        auto cut_once = std::make_shared<std::atomic<bool>>(false);
        // The control passed by the caller is left unnamed and unused; the one built here takes
        // its place, so the window's own does not reach the loader during this test.
        ui::FileReader reader = [cut_once](const std::string& path, const Translator& t, const LoadControl&,
                                           const ImportSettings& settings) {
            LoadControl cutting(
                [&](std::uint64_t done, std::uint64_t total) {
                    // The exchange stands last on purpose: short-circuiting keeps gut.csv, and
                    // reports at the very start or end, from using up the single cut.
                    if (done > 0 && done < total && path.ends_with("wachsend.csv") && !cut_once->exchange(true))
                        std::filesystem::resize_file(path, 0);
                },
                nullptr);
            return DataFileLoader::load_file(path, t, cutting, settings);
        };
        // Replaces the fixture's window with one that uses the cutting reader. It has to happen
        // before the first open, so that both files go through the same window.
        f.app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{f.db_path(), f.dialogs, reader});
        f.app->show();
        AppFixture::settle();
        f.open(f.write("gut.csv", "a;b\n1;2\n3;4\n"));
        const QString shown_before = f.status();
        std::string big = "Zeit;Wert\n";
        // About 2.3 MB of rows leave room for a progress report that falls between the start and
        // the end of the read.
        for (int i = 0; i < 200'000; ++i) big += std::to_string(i) + ";" + std::to_string(i % 13) + ",25\n";
        f.open(f.write("wachsend.csv", big));
        // Shows that the cut took place; without it, an error raised for another reason could not
        // be told apart.
        QVERIFY(cut_once->load());
        QCOMPARE(f.dialogs->of_kind("error").size(), std::size_t(1));
        QCOMPARE(f.dialogs->of_kind("error").back().text, f.app->qtr("err_file_changed"));
        QCOMPARE(f.status(), f.app->qtr("status_load_failed"));
        QVERIFY(f.app->load_flow().path() == (f.dir.path() / "gut.csv").string());
        QCOMPARE(f.app->imports_tab->import_tree->topLevelItemCount(), 1);
        QVERIFY(shown_before.startsWith("Geladen: 2 Zeilen | 2 Spalten"));
        QVERIFY(f.app->chart_tab->info_text->toPlainText().contains("gut.csv"));
    }

    void a_file_name_that_is_not_utf8_opens_by_its_bytes() {
        AppFixture f;
        // The bytes 0xFF and 0xFE never occur in valid UTF-8, so a round trip through QString
        // would lose the name.
        const std::string path = f.write("bad\xff\xfename.csv", "a;b\n1;2\n3;4\n");
        // A file manager's drop percent-encodes the name's bytes in the URL.
        const QUrl url = QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
        QVERIFY(drop_on(f.app->notebook, {url}));
        QVERIFY2(f.status().startsWith("Geladen: 2 Zeilen | 2 Spalten"), qPrintable(f.status()));
        // Compares the std::string paths byte for byte; a name converted to text and back on the
        // way would differ here.
        QVERIFY(f.app->load_flow().path() == path);
        QVERIFY(f.dialogs->of_kind("error").empty());
        // Read again by its bytes, and shown with replacement characters.
        QTest::keyClick(f.app.get(), Qt::Key_F5);
        AppFixture::settle();
        QVERIFY2(f.status().startsWith("Geladen: 2 Zeilen | 2 Spalten"), qPrintable(f.status()));
        QVERIFY(f.dialogs->of_kind("error").empty());
        QVERIFY2(f.app->top_bar->file_label->text().contains(QChar(0xFFFD)), qPrintable(f.app->top_bar->file_label->text()));
    }
};

// Supplies main with an application object and runs the private slots as tests. The moc output is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(ReadersWindowTest)
#include "ReadersWindowTest.moc"
