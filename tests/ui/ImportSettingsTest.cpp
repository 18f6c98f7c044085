// The import settings: the dialog beside the open button and in a failed
// load's error box, answered with real keys and clicks; what the user chose is
// read on a worker, shown, named in the overview and stored.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <xlsxwriter.h>

#include <mutex>

#include "core/data/DataFileLoader.h"
#include "core/history/DataRepository.h"
#include "support/FlightLog.h"
#include "ui/support/AppFixture.h"
#include "ui/support/ChartDriver.h"
#include "ui/support/WholeControls.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// A logger's export: a title line, the header, a line of units.
const std::string LOGGER_CSV = "Messfahrt 3, Halle 2\nt;Temp;Druck\ns;C;hPa\n0;21,5;1013\n1;22,5;1014\n2;23,5;1015\n";

// Types a number into a spin box as a user does: click, select all, type, Tab.
void type_number(QSpinBox* spin, int value) {
    QTest::mouseClick(spin, Qt::LeftButton);
    // Selecting everything first makes the typed digits replace the old number. Without it, a 2
    // typed into a field holding 1 would be added to that 1.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
    // Tab moves the focus on, which ends the edit the way a user would.
    QTest::keyClick(spin, Qt::Key_Tab);
}

// Steps a combo box to the entry whose text is `text` with the arrow keys.
void step_to(QComboBox* combo, const QString& text) {
    combo->setFocus();
    const int target = combo->findText(text);
    // findText gives -1 for a text that is not there. Returning here matters, because the Up loop
    // below would then never end: the index stops at 0, which stays above -1.
    QVERIFY2(target >= 0, qPrintable(text));
    while (combo->currentIndex() < target) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target) QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentText(), text);
}

// Finds the overview line that begins with the label, a colon and a tab, and returns what follows:
// "Excel-Blatt:\tLeute" gives "Leute", as the label's 11 characters plus 2 are cut off. A missing
// line gives an empty string, which callers use to check that a line is absent.
QString overview_line(AppFixture& f, const QString& label) {
    for (const QString& line : overview_lines(f))
        if (line.startsWith(label + ":\t")) return line.mid(label.size() + 2);
    return {};
}

// Counts the top-level rows of the imports tab, so the tests check what the user sees and not the
// database itself.
int import_count(AppFixture& f) { return f.app->imports_tab->import_tree->topLevelItemCount(); }

// Every read the window asks for: the settings, and whether it ran off the window's thread.
struct ReadLog {
    // Held while the reader appends, because the reads run on a worker and not on the test's
    // thread.
    std::mutex mutex;
    // Entry i here and entry i of off_ui_thread belong to the same read, so both must be appended
    // together.
    std::vector<ImportSettings> settings;
    std::vector<bool> off_ui_thread;
};

} // namespace

// Each test builds its own fixture. Answers to a dialog are queued as scripts before the click or
// open that brings the dialog up, since the dialog is answered from that queue while it shows.
class ImportSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // One file goes through four rounds: read as detected, dialog cancelled, read with chosen
    // settings, then set back to automatic. The log's entries tell how many reads took place and
    // with which settings.
    void a_title_line_and_a_units_line_read_right_with_the_settings() {
        // Shared, since the reader captures it by value and each copy of the reader must write to
        // the same log.
        auto log = std::make_shared<ReadLog>();
        AppFixture f;
        // Taken here, on the window's thread. Inside the reader, currentThread() is the thread the
        // read runs on.
        QThread* ui_thread = QThread::currentThread();
        ui::FileReader reader = [log, ui_thread](const std::string& path, const Translator& t,
                                                 const LoadControl& control, const ImportSettings& settings) {
            {
                // The lock covers the two appends only and is released before the file is loaded.
                std::lock_guard lock(log->mutex);
                log->settings.push_back(settings);
                log->off_ui_thread.push_back(QThread::currentThread() != ui_thread);
            }
            return DataFileLoader::load_file(path, t, control, settings);
        };
        // The window is built anew with the recording reader before a file is opened, so the log
        // sees each read from the first on. It keeps the fixture's database path and dialogs.
        f.app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{f.db_path(), f.dialogs, reader});
        f.app->show();
        AppFixture::settle();
        QPushButton* button = f.app->top_bar->import_settings_button;
        QCOMPARE(button->text(), QString("Import-Einstellungen…"));
        QVERIFY2(!button->isEnabled(), "no file to read otherwise yet");

        f.open(f.write("logger.csv", LOGGER_CSV));
        // Read as detected, the first line counts as the header, so the title becomes a column
        // name.
        QVERIFY(f.app->load_flow().data()->column(0).name().starts_with("Messfahrt 3"));
        QVERIFY(button->isEnabled());
        // Kept for the dialog's check below, which expects the separator that the read reported,
        // whatever it was.
        const QString detected_separator = QString::fromStdString(meta_text(f.app->load_flow().meta(), "separator"));
        const QStringList plain_overview = overview_lines(f);
        QVERIFY2(overview_line(f, "Einstellungen").isEmpty(), qPrintable(plain_overview.join('\n')));
        QCOMPARE(import_count(f), 1);

        // Cancel: nothing is read again.
        f.dialogs->import_settings_scripts.push_back([](ui::ImportSettingsDialog& d) {
            QTest::mouseClick(d.cancel_button, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        AppFixture::settle();
        // The one entry is from opening the file; cancelling added none.
        QCOMPARE(log->settings.size(), std::size_t(1));
        QCOMPARE(overview_lines(f), plain_overview);

        f.dialogs->import_settings_scripts.push_back([detected_separator](ui::ImportSettingsDialog& d) {
            // What the read found is preset.
            QCOMPARE(d.encoding_combo->currentText(), QString("automatisch (utf-8-sig)"));
            QCOMPARE(d.separator_combo->currentText(), "automatisch (" + detected_separator + ")");
            QCOMPARE(d.decimal_combo->currentText(), QString("automatisch (je Spalte)"));
            QCOMPARE(d.header_row_spin->value(), 1);
            QCOMPARE(d.skip_rows_spin->value(), 0);
            QVERIFY(d.sheet_combo == nullptr);
            type_number(d.header_row_spin, 2);
            type_number(d.skip_rows_spin, 1);
            step_to(d.decimal_combo, "Komma (,)");
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        AppFixture::settle();

        QCOMPARE(log->settings.size(), std::size_t(2));
        QVERIFY2(log->off_ui_thread.back(), "the read runs on a worker");
        const Dataset& data = *f.app->load_flow().data();
        QCOMPARE(data.names(), (std::vector<std::string>{"t", "Temp", "Druck"}));
        // "21,5" comes out as 21.5 only if the comma is taken as the decimal sign and the units
        // line is gone; otherwise row 0 would hold "C".
        QCOMPARE(format_cell(data.column(1), 0), std::string("21.5"));
        // Encoding and separator were left on automatic, so the line does not name them.
        QCOMPARE(overview_line(f, "Einstellungen"),
                 QString("Dezimalzeichen: \",\", Kopfzeile: 2, Zeilen nach der Kopfzeile überspringen: 1"));
        QCOMPARE(overview_line(f, "Erkannter Trenner"), QString(";"));
        QVERIFY2(f.status().startsWith("Geladen: 3 Zeilen | 3 Spalten"), qPrintable(f.status()));
        // Stored as read: a new import whose rows are the ones shown.
        QCOMPARE(import_count(f), 2);
        DataRepository history(f.db_path(), f.app->translator());
        // The newest import has to be the second read: the first one's names came from the title
        // line and would fail the next check.
        LoadedImport stored = history.load_import_dataframe(history.recent_imports(1)[0].dataset_table);
        QCOMPARE(stored.data.names(), data.names());
        QCOMPARE(int(stored.data.row_count()), 3);

        // F5 reads the file again as the user chose.
        QTest::keyClick(f.app.get(), Qt::Key_F5);
        AppFixture::settle();
        QCOMPARE(log->settings.back(), log->settings[1]);
        QCOMPARE(f.app->load_flow().data()->names(), data.names());

        // The dialog opens on the choices; "automatic" and the first line read as detected again.
        f.dialogs->import_settings_scripts.push_back([](ui::ImportSettingsDialog& d) {
            QCOMPARE(d.header_row_spin->value(), 2);
            QCOMPARE(d.skip_rows_spin->value(), 1);
            QCOMPARE(d.decimal_combo->currentText(), QString("Komma (,)"));
            type_number(d.header_row_spin, 1);
            type_number(d.skip_rows_spin, 0);
            step_to(d.decimal_combo, "automatisch (je Spalte)");
            // Return sent to the dialog itself accepts it, where the earlier script clicked the OK
            // button.
            QTest::keyClick(&d, Qt::Key_Return);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        AppFixture::settle();
        // Header row 1, no skipped rows and the automatic entry must come back as default
        // settings, not as choices of their own.
        QCOMPARE(log->settings.back(), ImportSettings{});
        QCOMPARE(overview_lines(f), plain_overview);
    }

    void a_failed_load_offers_the_settings_in_its_error_box() {
        AppFixture f;
        // The title's quote never closes, so no encoding reads the file as it is.
        const std::string path = f.write("bericht.csv", "\"Bericht 3\na;b\n1;2\n3;4\n");
        // Both answers are queued before the open, because the error box and the dialog it leads
        // to follow from that one call.
        f.dialogs->settings_button_answers.push_back(true);
        f.dialogs->import_settings_scripts.push_back([](ui::ImportSettingsDialog& d) {
            // No read found anything to name.
            QCOMPARE(d.encoding_combo->currentText(), QString("automatisch"));
            QCOMPARE(d.separator_combo->currentText(), QString("automatisch"));
            type_number(d.header_row_spin, 2);
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        f.open(path);
        AppFixture::settle();
        QCOMPARE(f.dialogs->of_kind("error").size(), std::size_t(1));
        QVERIFY2(f.dialogs->of_kind("error")[0].text.startsWith("CSV konnte nicht gelesen werden: EOF inside string"),
                 qPrintable(f.dialogs->of_kind("error")[0].text));
        QCOMPARE(f.dialogs->error_buttons, std::vector<QString>{"Import-Einstellungen…"});
        QCOMPARE(f.dialogs->of_kind("import settings").size(), std::size_t(1));
        QVERIFY(f.app->has_data());
        QCOMPARE(f.app->load_flow().data()->names(), (std::vector<std::string>{"a", "b"}));
        // Only the second read, which succeeded, was stored.
        QCOMPARE(import_count(f), 1);

        // A file no settings apply to gets the plain box.
        f.open(f.write("data.tsv", "x\n1\n"));
        QCOMPARE(f.dialogs->of_kind("error").size(), std::size_t(2));
        // Still one entry after two errors: the second box came without the settings button.
        QCOMPARE(f.dialogs->error_buttons.size(), std::size_t(1));
    }

    void a_workbook_with_a_title_row_reads_with_header_row_two() {
        AppFixture f;
        const std::string book = (f.dir.path() / "people.xlsx").string();
        lxw_workbook* wb = workbook_new(book.c_str());
        // An empty sheet comes first, so the sheet that is read is not simply the first one.
        workbook_add_worksheet(wb, "Leer");
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Leute");
        worksheet_write_string(ws, 0, 0, "Lots of people", nullptr);
        // The library counts rows from 0, so its row 1 is header row 2 in the dialog.
        worksheet_write_string(ws, 1, 0, "name", nullptr);
        worksheet_write_string(ws, 1, 1, "age", nullptr);
        for (int r = 0; r < 3; ++r) {
            worksheet_write_string(ws, lxw_row_t(2 + r), 0, ("p" + std::to_string(r)).c_str(), nullptr);
            worksheet_write_number(ws, lxw_row_t(2 + r), 1, 30 + r, nullptr);
        }
        // Closing writes the workbook to disk, so it must come before the open.
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        f.open(book);
        // The title row fills only its first cell; the second column gets a name made from its
        // index, counted from 0.
        QCOMPARE(f.app->load_flow().data()->names(), (std::vector<std::string>{"Lots of people", "Unnamed: 1"}));
        f.dialogs->import_settings_scripts.push_back([](ui::ImportSettingsDialog& d) {
            QVERIFY(d.encoding_combo == nullptr && d.separator_combo == nullptr && d.skip_rows_spin == nullptr);
            QCOMPARE(d.sheet_combo->currentText(), QString("Leute"));
            type_number(d.header_row_spin, 2);
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        QTest::mouseClick(f.app->top_bar->import_settings_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.app->load_flow().data()->names(), (std::vector<std::string>{"name", "age"}));
        QCOMPARE(overview_line(f, "Einstellungen"), QString("Kopfzeile: 2"));
        QCOMPARE(overview_line(f, "Excel-Blatt"), QString("Leute"));
        QCOMPARE(f.app->controls->sheet_combo->currentText(), QString("Leute"));
    }

    // The dialog of a CSV file and of a workbook in every language, at the
    // size of the screen the run is given (a laptop's, twice the scale):
    // every control whole. VELTARO_SCREENSHOT_DIR keeps the pictures.
    void the_dialog_shows_every_control_whole_in_every_language() {
        AppFixture f;
        const std::string book = (f.dir.path() / "Messreihen.xlsx").string();
        lxw_workbook* wb = workbook_new(book.c_str());
        for (const char* sheet : {"Übersicht", "Messreihe Juni 2024"}) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, sheet);
            worksheet_write_string(ws, 0, 0, "t", nullptr);
            worksheet_write_number(ws, 1, 0, 1, nullptr);
        }
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        // Collects the findings of all six dialogs, so one failure at the end lists them together.
        QStringList cut;
        for (const std::string& file : {f.write("logger.csv", LOGGER_CSV), book}) {
            f.open(file);
            for (const char* language : {"de", "en", "es"}) {
                f.app->_set_language(language);
                AppFixture::settle();
                // Captures by reference, so the dialog must be answered within this turn of the
                // loop.
                f.dialogs->import_settings_scripts.push_back([&](ui::ImportSettingsDialog& d) {
                    check_whole(d, QString("import_settings_%1_%2").arg(d.encoding_combo ? "csv" : "workbook", language),
                                f.dir, cut);
                    // Cancelling keeps the file as it was read for the next language.
                    QTest::mouseClick(d.cancel_button, Qt::LeftButton);
                });
                QTest::mouseClick(f.app->top_bar->import_settings_button, Qt::LeftButton);
                AppFixture::settle();
            }
        }
        // A script left over means a dialog never came up and its controls were never checked.
        QVERIFY2(f.dialogs->import_settings_scripts.empty(), "every dialog showed");
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }

    void logs_and_stored_imports_have_no_settings() {
        AppFixture f;
        f.open(f.write("flight.log", std::string(FLIGHT_LOG)));
        QVERIFY(f.app->has_data());
        QVERIFY(!f.app->top_bar->import_settings_button->isEnabled());
        f.open(f.write("a.csv", "x,y\n1,2\n"));
        QVERIFY(f.app->top_bar->import_settings_button->isEnabled());
        // The row must be current before load_selected_import is called, as that call takes no
        // argument.
        f.app->imports_tab->import_tree->setCurrentItem(f.app->imports_tab->import_tree->topLevelItem(0));
        f.app->load_selected_import();
        AppFixture::settle();
        QVERIFY(f.app->load_flow().from_history());
        QVERIFY(!f.app->top_bar->import_settings_button->isEnabled());
    }
};

// Creates the application object and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ImportSettingsTest)
#include "ImportSettingsTest.moc"
