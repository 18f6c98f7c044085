// The chart exports and the table export, as a user runs them from the window.
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <qcustomplot.h>

#include "core/data/CSVLoader.h"
#include "core/data/ExcelLoader.h"
#include "ui/YListWidget.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/imports/ImportsTab.h"
#include "support/FlightLog.h"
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

// Seven rows over Time_s, one of them without a time.
const char* MEASUREMENT = "Time_s;A;B;C\n"
                          "0;1;10;100\n"
                          "1;2;20;200\n"
                          "2;3;30;300\n"
                          ";4;40;400\n"
                          "3;5;50;500\n"
                          "4;6;60;600\n"
                          "5;7;70;700\n";

// Binary mode keeps the bytes as written, so the byte order mark and the \r\n line ends can be
// compared literally. A file that cannot be opened reads as an empty string, which the callers'
// comparisons then reject.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names come back in file order, so comparing the result checks the order of the columns as well
// as their presence.
std::vector<std::string> column_names(const Dataset& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.column_count(); ++i) out.push_back(d.column(i).name());
    return out;
}

// A missing column gives an empty vector, so a comparison with expected values fails instead of
// crashing. Indexing the result directly is sound only after the column is known to be there.
// Cells without a number come back as NaN.
std::vector<double> numbers(const Dataset& d, const std::string& name) {
    std::vector<double> out;
    const Column* c = d.find(name);
    if (!c) return out;
    for (std::size_t r = 0; r < c->size(); ++r) out.push_back(c->number_at(r));
    return out;
}

// The window fixture with the steps a user takes to export: answer the save dialog, press, wait,
// then read back the file, the status line or the last notice. The tests keep no other state, so a
// fresh instance starts from an empty window.
struct Exports : AppFixture {
    std::string measurement() { return write("messung.csv", MEASUREMENT); }
    // Answers the next save dialog with `path` and presses the button.
    void press(QPushButton* button, const std::string& path) {
        // The answer has to be queued before the click, because the dialog opens and takes it
        // while the click is being handled. An empty path stands for a cancelled dialog, which
        // still records the name, suffix and folder it proposed.
        dialogs->save_answers.push_back(QString::fromStdString(path));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void export_visible(const std::string& path) { press(app->controls->export_visible_button_left, path); }
    // A user's zoom or pan: the chart's x-limits change, the refresh runs at idle time.
    void zoom(double left, double right) {
        // Sets the axis range directly instead of sending wheel or drag events. Without settle()
        // the idle refresh would not have run, and an export or table read right afterwards could
        // still see the old range.
        app->chart_tab->plot->xAxis->setRange(left, right);
        settle();
    }
    LoadedFile read_csv(const std::string& path) { return CSVLoader::load_csv(path, app->translator()); }
    // Gives only the latest notice, and a null string when there was none. A repeated notice
    // cannot be told from an old one by its text, so tests that need certainty also count the
    // dialogs.
    QString last_info() const {
        auto infos = dialogs->of_kind("info");
        return infos.empty() ? QString() : infos.back().text;
    }
    // Looks the message up in the window's current language, so expectations built on it name the
    // message key and not its German wording.
    QString text(const char* key) const { return app->qtr(key); }
    // Clicks the Y list entry of `name`, which toggles it.
    void click_y(const QString& name) {
        // Takes the first entry that contains the name, since the entries' texts carry more than
        // the bare name. A short name can therefore match an earlier entry, so callers should pass
        // one that is distinctive in their file.
        for (int i = 0; i < app->controls->y_list->count(); ++i) {
            QListWidgetItem* item = app->controls->y_list->item(i);
            if (item->text().contains(name)) {
                QTest::mouseClick(app->controls->y_list->viewport(), Qt::LeftButton, {},
                                  app->controls->y_list->visualItemRect(item).center());
                settle();
                return;
            }
        }
        // QFAIL leaves only this helper: the test is marked as failed, but the calling slot runs
        // on.
        QFAIL(qPrintable("no Y entry " + name));
    }
};

} // namespace

// Qt Test runs the private slots one by one, and each builds its own fixture, so no file,
// selection or remembered folder passes from one test to the next. A failed QCOMPARE or QVERIFY
// returns from its slot at once, which lets later lines rely on what earlier ones checked.
class ExportsTest : public QObject {
    Q_OBJECT
private slots:
    void visible_data_follows_the_zoom() {
        Exports f;
        f.open(f.measurement());
        // After opening, A and B are drawn and C is not. That is why C is missing from the
        // exported columns below although the file has it.
        QCOMPARE(f.app->chart().last_plot_columns(), (std::vector<std::string>{"A", "B"}));
        QCOMPARE(QString::fromStdString(f.app->chart().last_plot_x_label()), QString("Time_s"));

        std::string full = f.dir.path().string() + "/voll.csv";
        f.export_visible(full);
        // The proposed name is the file's stem plus "_sichtbar" without a suffix; the suffix is
        // handed to the dialog separately.
        QCOMPARE(f.dialogs->last_save_initial_name, QString("messung_sichtbar"));
        QCOMPARE(f.dialogs->last_save_default_suffix, QString(".csv"));
        QCOMPARE(int(f.dialogs->last_filters.size()), 2);
        QCOMPARE(f.dialogs->last_filters[0].patterns, QString("*.csv"));
        QCOMPARE(f.dialogs->last_filters[1].patterns, QString("*.xlsx"));
        QCOMPARE(f.status(), QString::fromStdString("Sichtbare Diagrammdaten exportiert: " + full +
                                                    " | Bereich: voller Bereich"));
        Dataset all = f.read_csv(full).data;
        QCOMPARE(column_names(all), (std::vector<std::string>{"#", "Time_s", "A", "B"}));
        // "#" is the row number counted from 1. All seven rows are there: at full range the row
        // without a time is exported too.
        QCOMPARE(numbers(all, "#"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(numbers(all, "A"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
        // Index 3 is the row without a time. NaN equals nothing, itself included, so it needs
        // isnan and cannot stand in a list of expected values.
        QVERIFY(std::isnan(numbers(all, "Time_s")[3]));

        // Zoomed from 1 to 3: the rows at both limits are in, the row without a time is not.
        f.zoom(1.0, 3.0);
        std::string zoomed = f.dir.path().string() + "/zoom.csv";
        f.export_visible(zoomed);
        QCOMPARE(f.status(), QString::fromStdString("Sichtbare Diagrammdaten exportiert: " + zoomed +
                                                    " | Bereich: 1 bis 3"));
        Dataset part = f.read_csv(zoomed).data;
        QCOMPARE(numbers(part, "Time_s"), (std::vector<double>{1, 2, 3}));
        // The row numbers are those of the whole file, not counted anew: times 1, 2 and 3 stand in
        // rows 2, 3 and 5, because row 4 has no time.
        QCOMPARE(numbers(part, "#"), (std::vector<double>{2, 3, 5}));
        QCOMPARE(numbers(part, "B"), (std::vector<double>{20, 30, 50}));

        // A stretch between two rows has nothing to export.
        f.zoom(3.2, 3.8);
        // Clicked directly and not through press(): no save dialog is expected, so a queued answer
        // would stay unused. This is also the chart tab's own button, where the exports above used
        // the one on the left.
        QTest::mouseClick(f.app->chart_tab->export_visible_button_chart, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.last_info(), f.text("msg_no_exportable_data"));
        // Still the two dialogs of the exports above, so the notice came instead of a dialog and
        // not after one.
        QCOMPARE(f.dialogs->of_kind("save").size(), std::size_t(2));
    }

    void date_time_axis_writes_date_times() {
        Exports f;
        f.open(f.write("uhr.csv", "Zeit;Wert\n2024-01-05 10:00:00;1\n2024-01-05 11:00:00;2\n"
                                  "2024-01-05 12:00:00;3\n2024-01-05 13:00:00;4\n"));
        // The user picks "Zeit", the entry above the row number.
        QTest::keyClick(f.app->controls->x_combo, Qt::Key_Up);
        AppFixture::settle();
        // The limits below are day numbers, which make sense only if the pick really put
        // date-times on the X axis.
        QVERIFY(f.app->chart().x_is_datetime());
        // 2024-01-05 is day 19727 after 1970-01-01: zoom from 11:00 to 12:30.
        f.zoom(19727.0 + 11.0 / 24, 19727.0 + 12.5 / 24);
        // The left limit falls on the 11:00 row itself and the right one half an hour after the
        // 12:00 row, so rows 2 and 3 are expected and 10:00 and 13:00 are out.
        std::string path = f.dir.path().string() + "/uhr_sichtbar.csv";
        f.export_visible(path);
        QCOMPARE(f.status(), QString::fromStdString("Sichtbare Diagrammdaten exportiert: " + path +
                                                    " | Bereich: 2024-01-05 11:00:00 bis 2024-01-05 12:30:00"));
        // The date-times as the data holds them, not the chart's day numbers.
        QCOMPARE(QString::fromStdString(read_file(path)),
                 QString("\xEF\xBB\xBF#;Zeit;Wert\r\n2;2024-01-05 11:00:00;2\r\n3;2024-01-05 12:00:00;3\r\n"));

        // Panned past the year 9999: no date-time names that range, nothing is written.
        f.zoom(4.0e6, 4.1e6);
        // Day 2932896 is 9999-12-31, so a range from day 4000000 lies wholly beyond the last
        // four-digit year.
        QTest::mouseClick(f.app->controls->export_visible_button_left, Qt::LeftButton);
        QCOMPARE(f.last_info(), f.text("msg_no_exportable_data"));
        QCOMPARE(f.dialogs->of_kind("save").size(), std::size_t(1));
    }

    void hidden_curves_are_left_out() {
        Exports f;
        f.open(f.measurement());
        QCustomPlot* plot = f.app->chart_tab->plot;
        // The legend entries get their rectangles when the plot is laid out during a replot.
        // Without it, the click below could aim at a position that is not yet valid.
        plot->replot();
        // A click on B's legend entry hides that curve.
        QCPAbstractLegendItem* b_entry = nullptr;
        // The legend may hold items that are not tied to a curve; the cast gives null for those
        // and they are passed over.
        for (int i = 0; i < plot->legend->itemCount(); ++i) {
            auto* item = qobject_cast<QCPPlottableLegendItem*>(plot->legend->item(i));
            if (item && item->plottable()->name() == "B") b_entry = item;
        }
        QVERIFY(b_entry);
        QTest::mouseClick(plot, Qt::LeftButton, {}, b_entry->rect().center());
        AppFixture::settle();
        // Hiding keeps the curve in the collection and only turns its visibility off, so find()
        // still returns it here.
        QCOMPARE(f.app->chart().curves().find("B")->visible(), false);
        std::string path = f.dir.path().string() + "/ohne_b.csv";
        f.export_visible(path);
        QCOMPARE(column_names(f.read_csv(path).data), (std::vector<std::string>{"#", "Time_s", "A"}));

        // The curves still exist but none is shown, which gives a different notice from a chart
        // that has no curves at all.
        f.app->chart().set_all_visible(false);
        QTest::mouseClick(f.app->controls->export_visible_button_left, Qt::LeftButton);
        AppFixture::settle();
        // Compare the message for an empty chart, msg_create_plot_first, in the next test: the two
        // cases are told apart.
        QCOMPARE(f.last_info(), f.text("msg_no_visible_series"));
        QCOMPARE(f.dialogs->of_kind("save").size(), std::size_t(1));
    }

    void preconditions_end_in_a_notice() {
        Exports f;
        // Nothing loaded: no picture, no data, no table.
        QTest::mouseClick(f.app->controls->export_png_button_left, Qt::LeftButton);
        // Every notice expected in this test has another key than the one before it, so a match
        // cannot come from a notice left over from the previous click.
        QCOMPARE(f.last_info(), f.text("msg_load_file_first"));
        QTest::mouseClick(f.app->controls->export_visible_button_left, Qt::LeftButton);
        QCOMPARE(f.last_info(), f.text("msg_create_plot_first"));
        QTest::mouseClick(f.app->table_tab->export_table_button, Qt::LeftButton);
        QCOMPARE(f.last_info(), f.text("msg_no_table_export"));

        f.open(f.measurement());
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        // A file is loaded now but nothing is selected, so the visible-data export is refused for
        // want of curves, with the same notice as before any file was opened.
        QVERIFY(f.app->chart().curves().empty());
        QTest::mouseClick(f.app->controls->export_visible_button_left, Qt::LeftButton);
        QCOMPARE(f.last_info(), f.text("msg_create_plot_first"));
        for (const auto& shown : f.dialogs->of_kind("info")) QCOMPARE(shown.title, f.text("notice"));
        // The preconditions are checked before the save dialog, so the user is not asked for a
        // name in vain.
        QVERIFY(f.dialogs->of_kind("save").empty());
    }

    void file_form_follows_the_chosen_name() {
        Exports f;
        f.open(f.measurement());
        // Time_s drawn as a curve too: it fills the X column instead of a second one.
        f.click_y("Time_s");
        // Time_s was clicked last and still comes first: the columns do not stand in the order of
        // the clicks.
        QCOMPARE(f.app->chart().last_plot_columns(), (std::vector<std::string>{"Time_s", "A", "B"}));
        // The suffix is in capitals on purpose: the form must follow it regardless of case, and
        // the Excel loader has to be able to read the result.
        std::string book = f.dir.path().string() + "/daten.XLSX";
        f.export_visible(book);
        Dataset from_book = ExcelLoader::load_excel(book, f.app->translator()).data;
        QCOMPARE(column_names(from_book), (std::vector<std::string>{"#", "Time_s", "A", "B"}));
        QCOMPARE(numbers(from_book, "B"), (std::vector<double>{10, 20, 30, 40, 50, 60, 70}));

        std::string text = f.dir.path().string() + "/daten.txt";
        f.export_visible(text);
        // A name ending in .txt gets the same semicolon-separated text as .csv.
        QVERIFY(read_file(text).find("#;Time_s;A;B") != std::string::npos);
        Dataset from_text = f.read_csv(text).data;
        QCOMPARE(column_names(from_text), column_names(from_book));
        for (const std::string& name : column_names(from_book)) {
            std::vector<double> a = numbers(from_book, name), b = numbers(from_text, name);
            // The sizes are compared first because the loop below indexes both vectors by the
            // length of the first.
            QCOMPARE(a.size(), b.size());
            // The row without a time reads as NaN from both files, and NaN == NaN is false, so a
            // pair of NaN has to be accepted explicitly.
            for (std::size_t i = 0; i < a.size(); ++i)
                QVERIFY2((std::isnan(a[i]) && std::isnan(b[i])) || a[i] == b[i], name.c_str());
        }
    }

    void the_toolbar_saves_a_picture_under_a_title_that_says_so() {
        Exports f;
        f.open(f.measurement());
        // An action is not a widget and cannot be clicked with the mouse; the toolbar gives the
        // button it made for it.
        auto* save = qobject_cast<QAbstractButton*>(
            f.app->chart_tab->toolbar->widgetForAction(f.app->chart_tab->toolbar->save_action));
        QVERIFY(save);
        const std::pair<const char*, const char*> titles[] = {
            {"de", "Diagramm als Bild speichern"}, {"en", "Save chart as picture"}, {"es", "Guardar gráfico como imagen"}};
        for (auto [code, title] : titles) {
            QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
            f.settle();
            // The language code is part of the name, so the check for the file's existence cannot
            // be met by a picture saved in an earlier pass.
            const std::string svg = f.dir.path().string() + "/bild_" + code + ".svg";
            f.dialogs->save_answers.push_back(QString::fromStdString(svg));
            QTest::mouseClick(save, Qt::LeftButton);
            f.settle();
            // The save dialog must be the last one shown: a message box after a successful save
            // would fail here as well.
            QCOMPARE(f.dialogs->shown.back().title, QString::fromUtf8(title));
            QCOMPARE(int(f.dialogs->last_filters.size()), 3);
            QVERIFY(std::filesystem::exists(svg));
        }
    }

    void picture_export() {
        Exports f;
        f.open(f.write("flight.log.txt", veltaro::test::steady_flight_log(60, 500)));
        QCOMPARE(int(f.app->chart().curves().size()), 2);
        std::string png = f.dir.path().string() + "/bild.png";
        f.press(f.app->controls->export_png_button_left, png);
        // Only the last suffix is replaced: "flight.log.txt" proposes "flight.log.png", not
        // "flight.png".
        QCOMPARE(f.dialogs->last_save_initial_name, QString("flight.log.png"));
        QCOMPARE(f.dialogs->last_save_default_suffix, QString(".png"));
        QCOMPARE(int(f.dialogs->last_filters.size()), 3);
        QCOMPARE(f.dialogs->last_filters[0].patterns, QString("*.png"));
        QCOMPARE(f.dialogs->last_filters[1].patterns, QString("*.svg"));
        QCOMPARE(f.dialogs->last_filters[2].patterns, QString("*.pdf"));
        QCOMPARE(f.dialogs->shown.back().title, QString("Diagramm als PNG speichern"));
        QCOMPARE(f.status(), QString::fromStdString("Diagramm exportiert: " + png));
        QImage image(QString::fromStdString(png));
        QVERIFY(!image.isNull());
        // 10 x 7 inches at 150 dpi, cut to what is drawn.
        QVERIFY2(image.width() <= 1500 && image.width() > 1200, qPrintable(QString::number(image.width())));
        QVERIFY2(image.height() <= 1050 && image.height() > 800, qPrintable(QString::number(image.height())));
        // Resolution is stored in whole dots per metre: 150 / 0.0254 is 5905.5, cut to 5905.
        QCOMPARE(image.dotsPerMeterX(), int(150 / 0.0254));
        QSet<QRgb> colours;
        // Looking at every seventh pixel in both directions is enough to tell a drawn chart from a
        // blank sheet and spares reading all of them.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 5, "the picture is blank");

        // The empty path cancels the dialog; only the proposed name matters here.
        f.press(f.app->controls->export_visible_button_left, "");
        QCOMPARE(f.dialogs->last_save_initial_name, QString("flight.log_sichtbar"));

        // Loaded again from the history, the stored file name gives the proposals.
        f.open(f.measurement());
        // The measurement opened just before makes it the current file, so the names below can
        // only come from the log if loading from the history really switched back to it.
        QTreeWidget* imports = f.app->imports_tab->import_tree;
        for (int i = 0; i < imports->topLevelItemCount(); ++i)
            imports->topLevelItem(i)->setSelected(imports->topLevelItem(i)->text(1).contains("flight"));
        QTest::mouseClick(f.app->imports_tab->load_import_button, Qt::LeftButton);
        AppFixture::settle();
        // Only the last part of the path is compared, since the folder is not what this test is
        // about.
        QCOMPARE(QString::fromStdString(f.app->load_flow().path()).section('/', -1), QString("flight.log.txt"));
        f.press(f.app->controls->export_png_button_left, "");
        QCOMPARE(f.dialogs->last_save_initial_name, QString("flight.log.png"));
    }

    void vector_exports_follow_the_suffix() {
        Exports f;
        f.open(f.write("flight.log", std::string(veltaro::test::FLIGHT_LOG)));
        QCOMPARE(int(f.app->chart().curves().size()), 2);
        // An older file of the same name is replaced whole; nothing is left beside it.
        std::string svg = f.write("bild.SVG", "alt");
        f.press(f.app->controls->export_png_button_left, svg);
        QCOMPARE(f.status(), QString::fromStdString("Diagramm exportiert: " + svg));
        // The labels are searched as plain text, so this also shows that the SVG holds its
        // lettering as text and not as outlines.
        std::string text = read_file(svg);
        QVERIFY2(text.find("<svg") != std::string::npos, text.substr(0, 200).c_str());
        for (const char* legend : {"Rx | U Rx (V)", "Rx | Q (%)", "flight.log"})
            QVERIFY2(text.find(legend) != std::string::npos, legend);
        // Either element can carry a curve in SVG, so both are accepted.
        QVERIFY2(text.find("<path") != std::string::npos || text.find("<polyline") != std::string::npos, "no curve");

        std::string pdf = f.dir.path().string() + "/bild.pdf";
        f.press(f.app->controls->export_png_button_left, pdf);
        QCOMPARE(f.status(), QString::fromStdString("Diagramm exportiert: " + pdf));
        // A PDF file begins with these five characters, so the check goes by content and not by
        // the name.
        QCOMPARE(read_file(pdf).substr(0, 5), std::string("%PDF-"));
        // Any other name is a PNG picture, as before.
        std::string other = f.dir.path().string() + "/bild.bmp";
        f.press(f.app->controls->export_png_button_left, other);
        // A PNG file starts with the byte 0x89 followed by "PNG", hence the offset of 1. The name
        // still ends in .bmp.
        QCOMPARE(read_file(other).substr(1, 3), std::string("PNG"));

        std::vector<std::string> left;
        // Looks for names that begin with a dot, directly in the folder where all three pictures
        // were written.
        for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
            if (entry.path().filename().string().starts_with(".")) left.push_back(entry.path().string());
        QVERIFY2(left.empty(), left.empty() ? "" : left.front().c_str());
    }

    void without_a_file_the_names_say_diagramm() {
        Exports f;
        // Hands the data over directly with an empty path, which opening a file cannot do. With no
        // file name to build on, the proposals fall back to fixed words.
        f.app->_apply_loaded_dataframe(Dataset({Column::integers("x", {1, 2, 3}), Column::integers("y", {4, 5, 6})}),
                                       "", FileMeta(), false, false);
        AppFixture::settle();
        f.press(f.app->controls->export_png_button_left, "");
        QCOMPARE(f.dialogs->last_save_initial_name, QString("diagramm.png"));
        f.press(f.app->controls->export_visible_button_left, "");
        QCOMPARE(f.dialogs->last_save_initial_name, QString("diagramm_sichtbar"));
        f.press(f.app->table_tab->export_table_button, "");
        QCOMPARE(f.dialogs->last_save_initial_name, QString("tabelle_normal"));
        // A loaded file without curves still gives a picture of the empty chart.
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        std::string png = f.dir.path().string() + "/leer.png";
        f.press(f.app->controls->export_png_button_left, png);
        // Unlike the visible-data export, the picture does not need a curve; it is enough that
        // data is loaded.
        QVERIFY(!QImage(QString::fromStdString(png)).isNull());
    }

    void table_export_writes_the_sampled_table() {
        Exports f;
        f.open(f.write("data.csv", "Time_s;A\n0;0,123456789\n10;3\n20;2\n30;1\n"));
        // The table has to be the tab on show before its header can be clicked.
        f.app->notebook->setCurrentWidget(f.app->table_tab);
        AppFixture::settle();
        QTreeView* tree = f.app->table_tab->tree;
        QVERIFY(shown_rows(tree) == 4);
        // The column is found by its heading, so the test does not depend on where the table puts
        // A.
        int a_column = -1;
        for (int c = 0; c < shown_columns(tree); ++c)
            if (heading(tree, c) == "A") a_column = c;
        QVERIFY(a_column >= 0);
        // Sorted on screen by A: the file keeps the sampled order.
        QTest::mouseClick(tree->header()->viewport(), Qt::LeftButton, {},
                          QPoint(tree->header()->sectionViewportPosition(a_column) + 5, 5));
        AppFixture::settle();
        // The screen shows a shortened number, while the export below must give back all nine
        // decimals.
        QCOMPARE(cell(tree, 0, a_column), QString("0.123457"));
        // The rows of the file hold A as 0.123456789, 3, 2, 1. A 1 in the second row proves that
        // the sort took effect, without which the order check on the file would show nothing.
        QCOMPARE(cell(tree, 1, a_column), QString("1"));
        std::string path = f.dir.path().string() + "/tabelle.csv";
        f.press(f.app->table_tab->export_table_button, path);
        QCOMPARE(f.dialogs->last_save_initial_name, QString("data_normal"));
        QCOMPARE(f.dialogs->last_save_default_suffix, QString(".csv"));
        QCOMPARE(int(f.dialogs->last_filters.size()), 2);
        QCOMPARE(f.status(), QString::fromStdString("Tabelle exportiert: " + path));
        Dataset written = f.read_csv(path).data;
        QCOMPARE(column_names(written).front(), std::string("#"));
        QCOMPARE(numbers(written, "#"), (std::vector<double>{1, 2, 3, 4}));
        QCOMPARE(numbers(written, "A"), (std::vector<double>{0.123456789, 3, 2, 1}));

        f.app->table_tab->mode_combo->setCurrentText("transponiert");
        AppFixture::settle();
        f.press(f.app->table_tab->export_table_button, "");
        // The ending of the proposed name follows the table's mode: "_normal" before,
        // "_transponiert" now.
        QCOMPARE(f.dialogs->last_save_initial_name, QString("data_transponiert"));

        // A zoom onto a stretch without rows leaves no table to export.
        f.zoom(12.0, 18.0);
        // The table follows the chart's zoom: 12 to 18 lies between the rows at 10 and 20, so none
        // remain.
        QCOMPARE(shown_rows(tree), 0);
        QTest::mouseClick(f.app->table_tab->export_table_button, Qt::LeftButton);
        QCOMPARE(f.last_info(), f.text("msg_no_table_export"));
    }

    void file_dialogs_start_in_the_folder_last_used() {
        Exports f;
        // last_folder is the folder in which the latest dialog started, not the one the user ended
        // up choosing. A choice therefore becomes visible only with the next dialog.
        QCOMPARE(f.dialogs->last_folder, QString()); // nothing chosen yet: the working directory
        const std::filesystem::path messungen = f.dir.path() / "messungen", berichte = f.dir.path() / "berichte";
        std::filesystem::create_directories(messungen);
        std::filesystem::create_directories(berichte);
        const std::string data = f.write("messungen/messung.csv", MEASUREMENT);
        f.open(data);
        // Opened a second time on purpose: the first dialog had no folder to start in, and the
        // second shows what the first one left behind.
        f.open(data);
        QCOMPARE(f.dialogs->last_folder, QString::fromStdString(messungen.string()));
        // The picture's dialog starts there too; the next one where the picture went.
        f.press(f.app->controls->export_png_button_left, (berichte / "bild.png").string());
        QCOMPARE(f.dialogs->last_folder, QString::fromStdString(messungen.string()));
        f.export_visible((berichte / "sichtbar.csv").string());
        QCOMPARE(f.dialogs->last_folder, QString::fromStdString(berichte.string()));
        // Does two jobs: its dialog shows that the export moved the folder to "berichte", and
        // choosing the data file moves it back to "messungen" for the cancelled dialog below.
        f.open(data);
        QCOMPARE(f.dialogs->last_folder, QString::fromStdString(berichte.string()));
        // A cancelled dialog leaves the folder as it was.
        f.press(f.app->controls->export_png_button_left, "");
        QCOMPARE(f.dialogs->last_folder, QString::fromStdString(messungen.string()));
        f.open(data);
        QCOMPARE(f.dialogs->last_folder, QString::fromStdString(messungen.string()));
    }

    void failed_write_shows_an_error_and_no_status() {
        Exports f;
        f.open(f.measurement());
        QString status = f.status();
        // Neither folder exists, and an export is not expected to create them, so every write
        // below has to fail.
        std::string nowhere = f.dir.path().string() + "/fehlt/ordner/";
        struct Case {
            QPushButton* button;
            std::string name;
        };
        // Covers the three exports and every form they write here, since each form could fail in
        // its own way.
        const Case cases[] = {
            {f.app->controls->export_visible_button_left, "daten.csv"},
            {f.app->controls->export_visible_button_left, "daten.xlsx"},
            {f.app->table_tab->export_table_button, "tabelle.csv"},
            {f.app->controls->export_png_button_left, "bild.png"},
            {f.app->controls->export_png_button_left, "bild.svg"},
            {f.app->controls->export_png_button_left, "bild.pdf"},
        };
        for (const Case& c : cases) {
            // Counted anew in each pass, so that every case has to add exactly one error box,
            // neither none nor two.
            std::size_t errors = f.dialogs->of_kind("error").size();
            f.press(c.button, nowhere + c.name);
            auto shown = f.dialogs->of_kind("error");
            QVERIFY2(shown.size() == errors + 1, c.name.c_str());
            QCOMPARE(shown.back().title, QString("Fehler"));
            QVERIFY2(shown.back().text.startsWith("Export fehlgeschlagen: "), qPrintable(shown.back().text));
            // The status still reads as it did after opening the file: a failed export must not
            // announce a success or clear the line.
            QCOMPARE(f.status(), status);
        }
    }

    // A file that may not be written is left as it is, also through a link:
    // the box gives the reason. A file without any write bit counts so for
    // root as well, which the tests may run as.
    void a_read_only_target_is_refused_and_kept() {
        Exports f;
        f.open(f.measurement());
        QString status = f.status();
        // The links get a folder of their own so that they can bear the same name as their target.
        // The suffix, which decides the form, is then the same on both ways.
        std::filesystem::create_directory(f.dir.path() / "links");
        struct Case {
            QPushButton* button;
            std::string name;
        };
        const Case cases[] = {
            {f.app->controls->export_visible_button_left, "daten.csv"},
            {f.app->table_tab->export_table_button, "tabelle.xlsx"},
            {f.app->controls->export_png_button_left, "bild.png"},
            {f.app->controls->export_png_button_left, "bild.pdf"},
        };
        const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                               std::filesystem::perms::others_read;
        for (const Case& c : cases) {
            // The old content has to be written before the write permission is taken away.
            const std::string target = f.write(c.name, "alt");
            std::filesystem::permissions(target, read_only);
            const std::string link = (f.dir.path() / "links" / c.name).string();
            std::filesystem::create_symlink(target, link);
            // First the file itself, then the link to it: both have to be refused and both have to
            // leave the same file untouched.
            for (const std::string& chosen : {target, link}) {
                std::size_t errors = f.dialogs->of_kind("error").size();
                f.press(c.button, chosen);
                auto shown = f.dialogs->of_kind("error");
                QVERIFY2(shown.size() == errors + 1, chosen.c_str());
                // The message names the path the user chose, so through the link it shows the link
                // and not the file behind it.
                QCOMPARE(shown.back().text,
                         QString::fromStdString("Export fehlgeschlagen: " + chosen + ": Permission denied"));
                QCOMPARE(f.status(), status);
                // Read from the target in both passes, since a write through the link would show
                // up there.
                QCOMPARE(read_file(target), std::string("alt"));
            }
        }
    }
};

// Supplies main() with the application object that widgets need. The class is declared in this
// .cpp file, so the generated .moc has to be included after it.
QTEST_MAIN(ExportsTest)
#include "ExportsTest.moc"
