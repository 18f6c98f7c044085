// The main window through its widgets: opening files, failures, languages.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <iostream>
#include <new>
#include <sstream>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/i18n/FlagImage.h"
#include "ui/support/AppFixture.h"

using namespace veltaro;
using veltaro::test::AppFixture;

namespace {
// Pixels between the right edge of one widget and the left edge of the next.
int gap(QWidget* left, QWidget* right) {
    // Both left edges are mapped to the window the two widgets share, so widgets with different
    // parents can be compared. A left widget at x 10, 100 wide, and a right one at x 116 give 116
    // - (10 + 100) = 6; overlapping widgets give a negative number.
    QWidget* window = left->window();
    return right->mapTo(window, QPoint(0, 0)).x() - (left->mapTo(window, QPoint(0, 0)).x() + left->width());
}
} // namespace

// Each slot builds its own AppFixture, so no window, dialog record or loaded file carries over
// from one test to the next. The expected texts are German unless a test switches the language,
// because the window starts in German.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void starts_german_and_empty() {
        AppFixture f;
        QCOMPARE(f.app->windowTitle(), QString("Veltaro"));
        QCOMPARE(f.status(), QString("Bereit"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString("Noch keine Datei geladen"));
        QCOMPARE(f.app->notebook->tabText(0), QString("Diagramm"));
        QCOMPARE(f.app->notebook->tabText(1), QString("Tabelle"));
        QCOMPARE(f.app->notebook->tabText(2), QString("Importe"));
        QVERIFY(f.app->minimumSize() == QSize(1380, 860));
        // The button of the language in use is the disabled one, so the pair of checks also tells
        // which language is active.
        QVERIFY(!f.app->top_bar->language_buttons.at("de")->isEnabled());
        QVERIFY(f.app->top_bar->language_buttons.at("en")->isEnabled());
    }

    void opening_a_csv_shows_counts_and_full_path() {
        AppFixture f;
        // Semicolons separate the fields and the comma is the decimal sign, so "1,5" has to stay
        // one value: two columns, and three rows because the header is not counted.
        std::string path = f.write("folder/messung.csv", "Zeit;Wert\n12:00;1,5\n12:01;2,25\n12:02;3\n");
        f.open(path);
        // Only the start is compared, since the test does not fix what follows "dataset_" in the
        // table's name.
        QVERIFY2(f.status().startsWith("Geladen: 3 Zeilen | 2 Spalten | SQLite-Tabelle: dataset_"),
                 qPrintable(f.status()));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(path));
        QVERIFY(f.dialogs->of_kind("error").empty());
        // The dialog offered the five filters, all supported types first.
        QCOMPARE(int(f.dialogs->last_filters.size()), 5);
        QCOMPARE(f.dialogs->last_filters[0].patterns, QString("*.csv *.xlsx *.xlsm *.xls *.xltx *.xltm *.log *.log.txt *.txt"));
        const std::pair<const char*, const char*> offered[] = {
            {"CSV / Excel / JETI-Logs", "*.csv *.xlsx *.xlsm *.xls *.xltx *.xltm *.log *.log.txt *.txt"},
            {"CSV-Dateien", "*.csv"},
            {"Excel-Dateien", "*.xlsx *.xlsm *.xls *.xltx *.xltm"},
            {"JETI-Logs", "*.log *.log.txt *.txt"},
            {"Alle Dateien", "*.*"},
        };
        // Going by index checks the order of the filters as well as their texts. The size check
        // above has to come first: a failed QCOMPARE leaves the slot, so the index cannot run past
        // the end here.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.dialogs->last_filters[std::size_t(i)].label, QString(offered[i].first));
            QCOMPARE(f.dialogs->last_filters[std::size_t(i)].patterns, QString(offered[i].second));
        }
        QCOMPARE(f.dialogs->of_kind("open").back().title, QString("CSV-, Excel- oder JETI-Log-Datei öffnen"));
    }

    void thousands_separators_in_the_status_line() {
        AppFixture f;
        std::string csv = "a,b\n";
        // The rows run from 0,0 to 12344,24688, which makes 12345 data rows below the header. The
        // status line groups them with a comma even though the window is in German.
        for (int i = 0; i < 12345; ++i) csv += std::to_string(i) + "," + std::to_string(i * 2) + "\n";
        f.open(f.write("big.csv", csv));
        QVERIFY2(f.status().startsWith("Geladen: 12,345 Zeilen | 2 Spalten"), qPrintable(f.status()));
    }

    void cancelled_dialog_changes_nothing() {
        AppFixture f;
        f.open(f.write("a.csv", "x,y\n1,2\n"));
        // Both texts are taken after a successful load, so the cancel is measured against a window
        // with data and not against the start texts.
        QString status = f.status(), label = f.app->top_bar->file_label->text();
        QTest::mouseClick(f.app->top_bar->open_button, Qt::LeftButton); // no answer queued: cancel
        AppFixture::settle();
        QCOMPARE(f.status(), status);
        QCOMPARE(f.app->top_bar->file_label->text(), label);
    }

    void unreadable_file_keeps_previous_data() {
        AppFixture f;
        std::string good = f.write("good.csv", "x,y\n1,2\n3,4\n");
        f.open(good);
        // The folder exists but this name was never written, so the load fails on a missing file.
        f.open(f.dir.path().string() + "/missing.csv");
        auto errors = f.dialogs->of_kind("error");
        // Exactly one dialog may appear for one failed load; the check also makes errors[0] below
        // valid.
        QCOMPARE(int(errors.size()), 1);
        QCOMPARE(errors[0].title, QString("Fehler"));
        QVERIFY(errors[0].text.startsWith("CSV konnte nicht gelesen werden: "));
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(good));
        // The two rows are those of good.csv: the failed load must leave the data in place, not
        // just the label.
        QCOMPARE(f.app->load_flow().data()->row_count(), std::size_t(2));
        // An unsupported suffix fails in the dispatcher.
        f.open(f.write("data.tsv", "x\n1\n"));
        QVERIFY(f.dialogs->of_kind("error").back().text.startsWith("Dieses Dateiformat"));
    }

    void a_fault_of_the_program_is_not_shown_as_a_user_message() {
        // A reader that fails as a program fault does (no VeltaroError), and one
        // that fails with the user's text.
        AppFixture f;
        // The reader picks its behaviour by the end of the path and hands other files to the real
        // loader, so good.csv loads as usual and gives the tests below data that could be lost.
        auto reader = [](const std::string& path, const Translator& t, const LoadControl& control,
                         const ImportSettings& settings) -> LoadedFile {
            if (path.ends_with("fault.csv")) throw std::bad_alloc();
            if (path.ends_with("refused.csv")) throw VeltaroError("Die Datei ist gesperrt.");
            return DataFileLoader::load_file(path, t, control, settings);
        };
        // The fixture's window is replaced by one with the custom reader. It keeps the same
        // database path and dialogs, so f.open and f.dialogs go on working with the new window.
        f.app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{f.db_path(), f.dialogs, reader});
        f.app->show();
        std::string good = f.write("good.csv", "x,y\n1,2\n3,4\n");
        f.open(good);

        std::ostringstream detail;
        // std::cerr writes into detail only while the one file is opened. It must get its own
        // buffer back before the next check, because a failing check leaves the slot and would
        // leave std::cerr pointing at a destroyed stream.
        std::streambuf* console = std::cerr.rdbuf(detail.rdbuf());
        f.open(f.write("fault.csv", "x\n1\n"));
        std::cerr.rdbuf(console);
        QCOMPARE(f.dialogs->of_kind("error").back().text,
                 QString("Unerwarteter Fehler im Programm. Die bisher angezeigten Daten bleiben erhalten."));
        // The dialog shows just the general sentence; the exception's own text goes to std::cerr
        // for whoever looks into the fault.
        QVERIFY2(detail.str().find("std::bad_alloc") != std::string::npos, detail.str().c_str());
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(good));
        QCOMPARE(f.app->load_flow().data()->row_count(), std::size_t(2));

        // A VeltaroError carries text meant for the user, so it reaches the dialog unchanged,
        // while the status line reads the same as for a fault.
        f.open(f.write("refused.csv", "x\n1\n"));
        QCOMPARE(f.dialogs->of_kind("error").back().text, QString("Die Datei ist gesperrt."));
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));

        // The generic text is the current language's.
        QTest::mouseClick(f.app->top_bar->language_buttons.at("en"), Qt::LeftButton);
        f.open(f.dir.path().string() + "/fault.csv");
        QCOMPARE(f.dialogs->of_kind("error").back().text,
                 QString("Unexpected error in the program. The data shown so far are kept."));
    }

    void language_switch_relabels_and_keeps_status() {
        AppFixture f;
        QTest::mouseClick(f.app->top_bar->language_buttons.at("en"), Qt::LeftButton);
        QCOMPARE(f.app->top_bar->open_button->text(), QString("Open file"));
        QCOMPARE(f.app->controls->title(), QString("Controls"));
        QCOMPARE(f.app->controls->numeric_only_check->text(), QString("numeric columns only"));
        QCOMPARE(f.app->notebook->tabText(0), QString("Chart"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString("No file loaded yet"));
        // The status line keeps the text it had when it was set; the switch relabels the widgets
        // around it but does not translate it.
        QCOMPARE(f.status(), QString("Bereit"));
        QVERIFY(!f.app->top_bar->language_buttons.at("en")->isEnabled());
        QVERIFY(f.app->top_bar->language_buttons.at("de")->isEnabled());
        QTest::mouseClick(f.app->top_bar->language_buttons.at("es"), Qt::LeftButton);
        // The Spanish texts are looked up through a Translator, so this compares the window with
        // the translation table and not with fixed words.
        QCOMPARE(f.app->notebook->tabText(2), QString::fromStdString(Translator("es").tr("tab_imports")));
        QCOMPARE(f.app->top_bar->open_button->text(), QString::fromStdString(Translator("es").tr("open_file")));
        QCOMPARE(f.status(), QString("Bereit"));
    }

    void widgets_stand_at_their_gaps() {
        AppFixture f;
        ui::VeltaroApp& a = *f.app;
        struct Gap { const char* between; QWidget* left; QWidget* right; int pixels; };
        const Gap gaps[] = {
            // The open button's menu button sits against it.
            {"open button, its menu", a.top_bar->open_button, a.top_bar->open_menu_button, 0},
            {"open menu, import settings", a.top_bar->open_menu_button, a.top_bar->import_settings_button, 6},
            {"import settings, file label", a.top_bar->import_settings_button, a.top_bar->file_label, 10},
            {"file label, status line", a.top_bar->file_label, a.top_bar->status_label, 0},
            {"status line, language label", a.top_bar->status_label, a.top_bar->lang_label, 20},
            {"language label, flags", a.top_bar->lang_label, a.top_bar->language_buttons.at("de"), 6},
            {"flags de, en", a.top_bar->language_buttons.at("de"), a.top_bar->language_buttons.at("en"), 6},
            {"flags en, es", a.top_bar->language_buttons.at("en"), a.top_bar->language_buttons.at("es"), 6},
            {"select all, invert", a.controls->select_all_button, a.controls->invert_selection_button, 6},
            {"invert, clear", a.controls->invert_selection_button, a.controls->clear_selection_button, 6},
            {"export data, export png", a.controls->export_visible_button_left, a.controls->export_png_button_left, 8},
            {"search field, numeric check", a.controls->y_search_entry, a.controls->numeric_only_check, 8},
        };
        // The loop stops at the first wrong pair, and the message names the pair and the gap that
        // was measured.
        for (const Gap& g : gaps) QVERIFY2(gap(g.left, g.right) == g.pixels, qPrintable(QString("%1: %2").arg(g.between).arg(gap(g.left, g.right))));
        QCOMPARE(a.top_bar->open_button->mapTo(&a, QPoint(0, 0)), QPoint(10, 10));
        QCOMPARE(a.controls->x_combo->mapTo(&a, QPoint(0, 0)).x(), a.controls->y_search_entry->mapTo(&a, QPoint(0, 0)).x());
    }

    void flag_buttons_show_the_drawn_flags() {
        AppFixture f;
        for (const char* code : {"de", "en", "es"}) {
            QImage image = f.app->top_bar->flag_images.at(code);
            QCOMPARE(image.size(), QSize(24, 16));
            std::vector<std::uint32_t> pixels = flag_pixels(code, 24, 16);
            // The flag is compared pixel by pixel with flag_pixels, which is stored row by row: x
            // 5, y 7 is entry 7 * 24 + 5 = 173. The mask drops the alpha byte that QImage::pixel
            // puts above the colour.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 24; ++x)
                    QCOMPARE(image.pixel(x, y) & 0xffffffu, pixels[std::size_t(y * 24 + x)]);
            // The button is 6 pixels wider and higher than its 24 x 16 image.
            QCOMPARE(f.app->top_bar->language_buttons.at(code)->size(), QSize(30, 22));
        }
        // A fixed colour is checked besides the comparison above, which would pass if the image
        // and flag_pixels were wrong in the same way. Row 7 of 16 lies in the middle third, the
        // red stripe.
        QCOMPARE(f.app->top_bar->flag_images.at("de").pixel(5, 7) & 0xffffffu, 0xdd0000u);
    }
};

// QTEST_MAIN supplies main with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
