// The main window through its widgets: opening files, failures, languages.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "core/i18n/FlagImage.h"
#include "ui/support/AppFixture.h"

using namespace veltaro;
using veltaro::test::AppFixture;

namespace {
// Pixels between the right edge of one widget and the left edge of the next.
int gap(QWidget* left, QWidget* right) {
    QWidget* window = left->window();
    return right->mapTo(window, QPoint(0, 0)).x() - (left->mapTo(window, QPoint(0, 0)).x() + left->width());
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void starts_german_and_empty() {
        AppFixture f;
        QCOMPARE(f.app->windowTitle(), QString("Veltaro"));
        QCOMPARE(f.status(), QString("Bereit"));
        QCOMPARE(f.app->file_label->text(), QString("Noch keine Datei geladen"));
        QCOMPARE(f.app->notebook->tabText(0), QString("Diagramm"));
        QCOMPARE(f.app->notebook->tabText(1), QString("Tabelle"));
        QCOMPARE(f.app->notebook->tabText(2), QString("Importe"));
        QVERIFY(f.app->minimumSize() == QSize(1380, 860));
        QVERIFY(!f.app->language_buttons.at("de")->isEnabled());
        QVERIFY(f.app->language_buttons.at("en")->isEnabled());
    }

    void opening_a_csv_shows_counts_and_full_path() {
        AppFixture f;
        std::string path = f.write("folder/messung.csv", "Zeit;Wert\n12:00;1,5\n12:01;2,25\n12:02;3\n");
        f.open(path);
        QVERIFY2(f.status().startsWith("Geladen: 3 Zeilen | 2 Spalten | SQLite-Tabelle: dataset_"),
                 qPrintable(f.status()));
        QCOMPARE(f.app->file_label->text(), QString::fromStdString(path));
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
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.dialogs->last_filters[std::size_t(i)].label, QString(offered[i].first));
            QCOMPARE(f.dialogs->last_filters[std::size_t(i)].patterns, QString(offered[i].second));
        }
        QCOMPARE(f.dialogs->of_kind("open").back().title, QString("CSV-, Excel- oder JETI-Log-Datei öffnen"));
    }

    void thousands_separators_in_the_status_line() {
        AppFixture f;
        std::string csv = "a,b\n";
        for (int i = 0; i < 12345; ++i) csv += std::to_string(i) + "," + std::to_string(i * 2) + "\n";
        f.open(f.write("big.csv", csv));
        QVERIFY2(f.status().startsWith("Geladen: 12,345 Zeilen | 2 Spalten"), qPrintable(f.status()));
    }

    void cancelled_dialog_changes_nothing() {
        AppFixture f;
        f.open(f.write("a.csv", "x,y\n1,2\n"));
        QString status = f.status(), label = f.app->file_label->text();
        QTest::mouseClick(f.app->open_button, Qt::LeftButton); // no answer queued: cancel
        AppFixture::settle();
        QCOMPARE(f.status(), status);
        QCOMPARE(f.app->file_label->text(), label);
    }

    void unreadable_file_keeps_previous_data() {
        AppFixture f;
        std::string good = f.write("good.csv", "x,y\n1,2\n3,4\n");
        f.open(good);
        f.open(f.dir.path().string() + "/missing.csv");
        auto errors = f.dialogs->of_kind("error");
        QCOMPARE(int(errors.size()), 1);
        QCOMPARE(errors[0].title, QString("Fehler"));
        QVERIFY(errors[0].text.startsWith("CSV konnte nicht gelesen werden: "));
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));
        QCOMPARE(f.app->file_label->text(), QString::fromStdString(good));
        QCOMPARE(f.app->df->row_count(), std::size_t(2));
        // An unsupported suffix fails in the dispatcher.
        f.open(f.write("data.tsv", "x\n1\n"));
        QVERIFY(f.dialogs->of_kind("error").back().text.startsWith("Dieses Dateiformat"));
    }

    void language_switch_relabels_and_keeps_status() {
        AppFixture f;
        QTest::mouseClick(f.app->language_buttons.at("en"), Qt::LeftButton);
        QCOMPARE(f.app->open_button->text(), QString("Open file"));
        QCOMPARE(f.app->controls_frame->title(), QString("Controls"));
        QCOMPARE(f.app->numeric_only_check->text(), QString("numeric columns only"));
        QCOMPARE(f.app->notebook->tabText(0), QString("Chart"));
        QCOMPARE(f.app->file_label->text(), QString("No file loaded yet"));
        QCOMPARE(f.status(), QString("Bereit"));
        QVERIFY(!f.app->language_buttons.at("en")->isEnabled());
        QVERIFY(f.app->language_buttons.at("de")->isEnabled());
        QTest::mouseClick(f.app->language_buttons.at("es"), Qt::LeftButton);
        QCOMPARE(f.app->notebook->tabText(2), QString::fromStdString(Translator("es").tr("tab_imports")));
        QCOMPARE(f.app->open_button->text(), QString::fromStdString(Translator("es").tr("open_file")));
        QCOMPARE(f.status(), QString("Bereit"));
    }

    void widgets_stand_at_their_gaps() {
        AppFixture f;
        ui::VeltaroApp& a = *f.app;
        struct Gap { const char* between; QWidget* left; QWidget* right; int pixels; };
        const Gap gaps[] = {
            {"open button, file label", a.open_button, a.file_label, 10},
            {"file label, status line", a.file_label, a.status_label, 0},
            {"status line, language label", a.status_label, a.lang_label, 20},
            {"language label, flags", a.lang_label, a.language_buttons.at("de"), 6},
            {"flags de, en", a.language_buttons.at("de"), a.language_buttons.at("en"), 6},
            {"flags en, es", a.language_buttons.at("en"), a.language_buttons.at("es"), 6},
            {"select all, invert", a.select_all_button, a.invert_selection_button, 6},
            {"invert, clear", a.invert_selection_button, a.clear_selection_button, 6},
            {"export data, export png", a.export_visible_button_left, a.export_png_button_left, 8},
            {"search field, numeric check", a.y_search_entry, a.numeric_only_check, 8},
        };
        for (const Gap& g : gaps) QVERIFY2(gap(g.left, g.right) == g.pixels, qPrintable(QString("%1: %2").arg(g.between).arg(gap(g.left, g.right))));
        QCOMPARE(a.open_button->mapTo(&a, QPoint(0, 0)), QPoint(10, 10));
        QCOMPARE(a.x_combo->mapTo(&a, QPoint(0, 0)).x(), a.y_search_entry->mapTo(&a, QPoint(0, 0)).x());
    }

    void flag_buttons_show_the_drawn_flags() {
        AppFixture f;
        for (const char* code : {"de", "en", "es"}) {
            QImage image = f.app->flag_images.at(code);
            QCOMPARE(image.size(), QSize(24, 16));
            std::vector<std::uint32_t> pixels = flag_pixels(code, 24, 16);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 24; ++x)
                    QCOMPARE(image.pixel(x, y) & 0xffffffu, pixels[std::size_t(y * 24 + x)]);
            QCOMPARE(f.app->language_buttons.at(code)->size(), QSize(30, 22));
        }
        QCOMPARE(f.app->flag_images.at("de").pixel(5, 7) & 0xffffffu, 0xdd0000u);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
