// The imports tab through the real window: the list, reloading, deleting and
// what the status line and the message boxes say on the way.
#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <qcustomplot.h>
#include <sqlite3.h>

#include "core/data/Dataset.h"
#include "ui/JobProgressBar.h"
#include "ui/chart/ChartTab.h"
#include "ui/imports/ImportsTab.h"
#include "ui/support/AppFixture.h"

using namespace veltaro;
using veltaro::test::AppFixture;

namespace {

// The values follow the column order of the tree, so they index both the list that row_texts
// returns and the tree's header. The enum is unscoped and converts to int by itself, which lets
// row.mid(DATEI) mean everything from the file name on.
enum Column { ZEIT, DATEI, ZEILEN, SPALTEN, TABELLE };

// Every text a label was painted with, in order (the status line paints at
// once, and so does the progress that stands in for it during a read), so
// texts that a later step replaces are caught too.
class StatusTrail : public QObject {
public:
    // Only paints after this point are recorded, so a trail has to be created before the step it
    // is to watch.
    explicit StatusTrail(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    // The filter runs before the label handles the event, so the text read here is the one about
    // to be painted. Repeated paints of one text collapse, but a text that comes back later counts
    // again: A, A, B, A is kept as A, B, A.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A label painted while it is still empty (before its job's text is
        // set) tells nothing.
        if (watched == label_ && event->type() == QEvent::Paint && !label_->text().isEmpty() &&
            (texts.isEmpty() || texts.back() != label_->text()))
            texts << label_->text();
        // False passes the event on to the label; true would swallow the paint and leave the label
        // blank.
        return false;
    }

private:
    // Not owned; the label belongs to the window.
    QLabel* label_;
};

// Runs SQL on the history file through a connection of its own, as another
// program holding the same database would.
void exec_sql(const std::string& db_path, const char* sql) {
    sqlite3* db = nullptr;
    // A failing QCOMPARE or QVERIFY2 returns from this helper only. The test is marked as failed,
    // but the caller goes on with its next line.
    QCOMPARE(sqlite3_open(db_path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the check below, because QVERIFY2 leaves the function at once when it fails.
    QString message = err ? QString(err) : QString();
    sqlite3_free(err);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Every table of the history file and every row of its imports list, as text.
QStringList history_contents(const std::string& db_path) {
    sqlite3* db = nullptr;
    QStringList out;
    // Opening read-only keeps the snapshot from creating or changing the file it describes. A
    // failure comes back as an ordinary entry, so callers should also check that the snapshot
    // holds what they expect: two failed snapshots would compare equal.
    if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"cannot open"};
    // The lambda captures nothing, so it can be passed as SQLite's plain C callback; the list
    // travels through the void pointer instead. A NULL column arrives as a null pointer and is
    // written as the word NULL. Returning 0 lets the query go on to the next row.
    auto collect = [](void* rows, int count, char** values, char**) {
        QStringList row;
        for (int i = 0; i < count; ++i) row << QString::fromUtf8(values[i] ? values[i] : "NULL");
        static_cast<QStringList*>(rows)->append(row.join('|'));
        return 0;
    };
    // Both queries have a fixed order, so two snapshots of an unchanged file are equal entry by
    // entry.
    sqlite3_exec(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", collect, &out, nullptr);
    sqlite3_exec(db, "SELECT * FROM imports ORDER BY rowid", collect, &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Data rows of one text column, each named after its value.
void one_column_data(const char* column, std::initializer_list<const char*> values) {
    // The column name must match the QFETCH in the test that uses this data, and it has to be
    // added before the first row.
    QTest::addColumn<QString>(column);
    for (const char* v : values) QTest::newRow(v) << QString(v);
}

QTreeWidget* tree_of(const AppFixture& f) { return f.app->imports_tab->import_tree; }

QStringList row_texts(const AppFixture& f, int row) {
    QStringList out;
    QTreeWidgetItem* item = tree_of(f)->topLevelItem(row);
    for (int c = 0; c < 5; ++c) out << item->text(c);
    return out;
}

// The rows come back in list order, whatever order they were selected in, so expected values are
// written in ascending order.
QList<int> selected_rows(const AppFixture& f) {
    QList<int> rows;
    for (int i = 0; i < tree_of(f)->topLevelItemCount(); ++i)
        if (tree_of(f)->topLevelItem(i)->isSelected()) rows << i;
    return rows;
}

// The list allows several selected rows, so the old selection is cleared first. No mouse event is
// involved, which lets this work while another tab is in front.
void select_row(const AppFixture& f, int row) {
    tree_of(f)->clearSelection();
    tree_of(f)->topLevelItem(row)->setSelected(true);
}

// A point on a row, inside its first column.
QPoint row_point(const AppFixture& f, int row) {
    // The rectangle is in viewport coordinates, so clicks at this point must go to the tree's
    // viewport and not to the tree itself. Callers bring the imports tab to the front first, so
    // that the rows are laid out.
    QRect rect = tree_of(f)->visualItemRect(tree_of(f)->topLevelItem(row));
    return {rect.left() + 20, rect.center().y()};
}

// What the window system delivers for a right click: the press, the request
// for a context menu, the release.
void right_click(QWidget* w, QPoint pos) {
    QTest::mousePress(w, Qt::RightButton, {}, pos);
    // The event carries the position twice, relative to the widget and on the screen. sendEvent
    // delivers it before returning, so the request is handled before the button is released.
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &menu_event);
    QTest::mouseRelease(w, Qt::RightButton, {}, pos);
}

// And for a double click: press, release, the double-click press, release.
void double_click(QWidget* w, QPoint pos) {
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

void click_language(AppFixture& f, const char* code) {
    QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
    AppFixture::settle();
}

void show_imports_tab(AppFixture& f) {
    // Index 2 is the imports tab; a successful reload is expected to switch to index 0.
    f.app->notebook->setCurrentIndex(2);
    AppFixture::settle();
}

// The part of the status line after " | SQLite-Tabelle: ".
QString stored_table(const AppFixture& f) { return f.status().section(" | SQLite-Tabelle: ", 1); }

// Three rows and three columns, which is where the "3 Zeilen | 3 Spalten" in later checks comes
// from. The semicolon separates the fields, so the comma in 20,5 is a decimal comma, and the
// headings hold a blank, brackets and non-ASCII letters that must survive storing.
std::string small_csv(AppFixture& f, const std::string& name) {
    return f.write(name, "zeit_s;Temp (°C);Höhe m\n0;20,5;100\n1;21;101\n2;21,5;103\n");
}

QString overview(const AppFixture& f) { return f.app->chart_tab->info_text->toPlainText(); }

} // namespace

class ImportsTabTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the test once
    // for each row added here, each time with a new fixture.
    void list_shows_each_import_with_count_texts_data() {
        one_column_data("language", {"de", "en", "es"});
    }
    void list_shows_each_import_with_count_texts() {
        QFETCH(QString, language);
        AppFixture f;
        QCOMPARE(tree_of(f)->topLevelItemCount(), 0);
        // The language is switched before the file is opened, so the row is filled in under that
        // language.
        click_language(f, language.toLatin1().constData());
        std::string csv = "a,b,c\n";
        // More than a thousand rows are needed for the count to show a thousands separator. The
        // same "12,345" is expected in all three languages.
        for (int i = 0; i < 12345; ++i) csv += std::to_string(i) + "," + std::to_string(i % 7) + ",x\n";
        std::string path = f.write("folder/big.csv", csv);
        f.open(path);
        QString first_table = stored_table(f);
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
        QStringList row = row_texts(f, 0);
        // The time differs from run to run, so only its shape is checked.
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(row[ZEIT]).hasMatch(),
                 qPrintable(row[ZEIT]));
        // The file sits in a subfolder, yet the list is expected to show the bare name "big.csv".
        // The table name must be the one the status line gave.
        QCOMPARE(row.mid(DATEI), (QStringList{"big.csv", "12,345", "3", first_table}));

        Translator t(language.toStdString());
        QStringList headings;
        for (const char* key : {"import_time", "file", "rows", "columns", "sqlite_table"})
            headings << QString::fromStdString(t.tr(key));
        QTreeWidgetItem* header = tree_of(f)->headerItem();
        const int widths[] = {170, 320, 100, 100, 240};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(header->text(c), headings[c]);
            QCOMPARE(tree_of(f)->columnWidth(c), widths[c]);
            // Tests for the absence of right and centre alignment, so a cell with no alignment set
            // passes as well as one set to the left.
            QVERIFY(!(tree_of(f)->topLevelItem(0)->textAlignment(c) & (Qt::AlignRight | Qt::AlignHCenter)));
        }
        QVERIFY(!tree_of(f)->rootIsDecorated());

        // The same file again is a second import, listed first.
        f.open(path);
        // Opening one path twice gives two rows with different data tables, so an import is told
        // apart by its table and not by its path.
        QCOMPARE(tree_of(f)->topLevelItemCount(), 2);
        QCOMPARE(row_texts(f, 0)[TABELLE], stored_table(f));
        QCOMPARE(row_texts(f, 1)[TABELLE], first_table);
        QVERIFY(stored_table(f) != first_table);
    }

    void reload_works_without_the_source_file_data() {
        one_column_data("how", {"button", "double click", "context menu"});
    }
    void reload_works_without_the_source_file() {
        QFETCH(QString, how);
        AppFixture f;
        std::string path = small_csv(f, "messungen/flug.csv");
        f.open(path);
        QString table = stored_table(f);
        // The second file moves flug.csv to row 1 and becomes the current data. Without it the
        // checks below would already hold before the reload.
        f.open(f.write("other.csv", "x,y\n1,2\n"));
        // With the source gone, the data can only come from the database.
        std::filesystem::remove(path);
        show_imports_tab(f);
        // Created after both files were opened, so the first text it holds belongs to the reload.
        StatusTrail trail(f.app->top_bar->job_progress->text_label);

        if (how == "button") {
            select_row(f, 1);
            QTest::mouseClick(f.app->imports_tab->load_import_button, Qt::LeftButton);
        } else if (how == "double click") {
            double_click(tree_of(f)->viewport(), row_point(f, 1));
        } else {
            right_click(tree_of(f)->viewport(), row_point(f, 1));
            QMenu* menu = f.app->imports_tab->import_context_menu;
            // The macro keeps the event loop running until the menu shows or its time limit
            // passes, so the menu need not be open as soon as the right click returns.
            QTRY_VERIFY(menu->isVisible());
            QAction* load = f.app->imports_tab->load_action;
            // Clicking the middle of the entry goes through the menu's own mouse handling, which
            // triggering the action directly would bypass.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(load).center());
        }
        AppFixture::settle();

        QVERIFY(f.dialogs->of_kind("error").empty());
        // value(0) gives an empty string when nothing was painted, so the test fails here with a
        // message instead of reading past the end.
        QCOMPARE(trail.texts.value(0), "Lade Import " + table + "...");
        QCOMPARE(f.status(), QString("Geladen: 3 Zeilen | 3 Spalten | Aus Historie geladen"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(path));
        QCOMPARE(f.app->notebook->currentIndex(), 0);
        QCOMPARE(f.app->load_flow().data()->names(), (std::vector<std::string>{"zeit_s", "Temp (°C)", "Höhe m"}));
        QVERIFY2(overview(f).contains("Dateiformat:\tCSV"), qPrintable(overview(f)));
        QVERIFY(overview(f).contains("Erkannte Kodierung:\taus SQLite geladen"));
        QVERIFY(overview(f).contains("Aus SQLite-Historie geladen:\tJa"));
        // A reload is not a new import, so the count stays at two.
        QCOMPARE(tree_of(f)->topLevelItemCount(), 2);
    }

    void reload_in_another_language_keeps_the_german_ending() {
        AppFixture f;
        f.open(small_csv(f, "a.csv"));
        // The file was opened in German, so the Spanish words checked below can only come from the
        // reload.
        click_language(f, "es");
        select_row(f, 0);
        f.app->load_selected_import();
        AppFixture::settle();
        // Only the counts are translated; the ending stays German, and so does the encoding note
        // in the overview.
        QCOMPARE(f.status(), QString("Cargado: 3 filas | 3 columnas | Aus Historie geladen"));
        QVERIFY(overview(f).contains("aus SQLite geladen"));
    }

    void reloaded_log_forgets_what_only_the_reader_knew() {
        AppFixture f;
        std::string log = "# Testflug\n000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n";
        for (int t = 1; t <= 5; ++t) log += "00000" + std::to_string(t) + "000;4200434692;1;1;2;" + std::to_string(500 + t) + "\n";
        f.open(f.write("flug.log", log));
        // Shows that the reader did find a title, which gives the "-" after the reload its
        // meaning.
        QVERIFY2(overview(f).contains("Log-Titel:\tTestflug"), qPrintable(overview(f)));
        select_row(f, 0);
        f.app->load_selected_import();
        AppFixture::settle();
        QVERIFY(f.dialogs->of_kind("error").empty());
        for (const char* line : {"Dateiformat:\tLOG", "Erkannter Trenner:\t-", "Excel-Blatt:\t-", "Log-Titel:\t-",
                                 "Log-Geräte:\t-", "Log-Kanaldefinitionen:\t-", "Log-Ereignisse:\t-"})
            QVERIFY2(overview(f).contains(line), qPrintable(overview(f)));
        // The channel name survives because it is part of the column name: "Rx" from the first
        // definition line, "U Rx" and "V" from the second, joined as "Rx | U Rx (V)".
        QVERIFY(f.app->load_flow().data()->find("Rx | U Rx (V)"));
    }

    void the_list_shows_the_newest_fifty() {
        AppFixture f;
        std::string path = small_csv(f, "a.csv");
        f.open(path);
        QString oldest = stored_table(f);
        // Together with the first one this makes 51 imports, one more than the list shows, so the
        // oldest drops out and row 49 holds the second oldest.
        for (int i = 0; i < 50; ++i) f.open(path);
        QCOMPARE(tree_of(f)->topLevelItemCount(), 50);
        QVERIFY(row_texts(f, 49)[TABELLE] != oldest);
        // Deleting the newest brings the oldest back into the list.
        select_row(f, 0);
        // The answer is queued before the call because the question is asked, and answered, while
        // the call runs.
        f.dialogs->yes_no_answers.push_back(true);
        f.app->delete_selected_import();
        QCOMPARE(tree_of(f)->topLevelItemCount(), 50);
        QCOMPARE(row_texts(f, 49)[TABELLE], oldest);
    }

    void delete_asks_first_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("deleted");
        // The placeholders are filled by one arg call with two values, so a percent sign inside a
        // file name would not be taken for the second placeholder.
        const QString german = "Den ausgewählten Import wirklich aus der Historie löschen?\n\nDatei: %1\nTabelle: %2";
        QTest::newRow("de") << "de" << "Import löschen" << german << "Import gelöscht: %1";
        QTest::newRow("es: German texts") << "es" << "Import löschen" << german << "Import gelöscht: %1";
        QTest::newRow("en") << "en" << "Delete import"
                            << "Do you really want to remove the selected import from the history?\n\nFile: %1\nTable: %2"
                            << "Import deleted: %1";
    }
    void delete_asks_first() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, question);
        QFETCH(QString, deleted);
        AppFixture f;
        f.open(small_csv(f, "erste.csv"));
        QString first = stored_table(f);
        f.open(small_csv(f, "zweite.csv"));
        click_language(f, language.toLatin1().constData());
        // Taken after the language switch, so that a difference later can only come from the
        // delete attempt.
        QString status = f.status();
        show_imports_tab(f);
        // The newest import is listed first, so row 1 is erste.csv.
        select_row(f, 1);

        // "No" changes nothing.
        QTest::mouseClick(f.app->imports_tab->delete_import_button, Qt::LeftButton);
        // No answer was queued for this click, and the checks below rely on the fixture then
        // answering "no". The row has to stay selected, because the second click deletes it
        // without selecting again.
        auto asked = f.dialogs->of_kind("question");
        QCOMPARE(int(asked.size()), 1);
        QCOMPARE(asked[0].title, title);
        QCOMPARE(asked[0].text, question.arg("erste.csv", first));
        QCOMPARE(tree_of(f)->topLevelItemCount(), 2);
        QCOMPARE(selected_rows(f), QList<int>{1});
        QCOMPARE(f.status(), status);

        f.dialogs->yes_no_answers.push_back(true);
        QTest::mouseClick(f.app->imports_tab->delete_import_button, Qt::LeftButton);
        QCOMPARE(f.status(), deleted.arg(first));
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
        QCOMPARE(row_texts(f, 0)[DATEI], QString("zweite.csv"));
        // The loaded Dataset is not touched by deleting its import.
        QCOMPARE(f.app->load_flow().data()->row_count(), std::size_t(3));
        QVERIFY(f.dialogs->of_kind("error").empty());

        // The next start lists what is left.
        f.start();
        // The new window fills its list from the database, so this shows that the deletion was
        // stored and not just taken off the screen.
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
    }

    void actions_without_a_selection_ask_for_one_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("action");
        for (const char* language : {"de", "es"})
            for (const char* action : {"load", "delete"})
                QTest::addRow("%s %s", language, action) << language << action;
    }
    void actions_without_a_selection_ask_for_one() {
        QFETCH(QString, language);
        QFETCH(QString, action);
        AppFixture f;
        f.open(small_csv(f, "a.csv"));
        click_language(f, language.toLatin1().constData());
        show_imports_tab(f);
        // Opening a file must leave nothing selected; otherwise the click would act on that row
        // instead of asking for one.
        QVERIFY(selected_rows(f).isEmpty());
        QString status = f.status();
        QPushButton* button = action == "load" ? f.app->imports_tab->load_import_button
                                               : f.app->imports_tab->delete_import_button;
        QTest::mouseClick(button, Qt::LeftButton);

        Translator t(language.toStdString());
        auto infos = f.dialogs->of_kind("info");
        QCOMPARE(int(infos.size()), 1);
        QCOMPARE(infos[0].title, QString::fromStdString(t.tr("notice")));
        QCOMPARE(infos[0].text, QString::fromStdString(t.tr("msg_select_import")));
        QVERIFY(f.dialogs->of_kind("question").empty());
        QCOMPARE(f.status(), status);
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
        // The refused action must not switch tabs either, as a successful load would.
        QCOMPARE(f.app->notebook->currentIndex(), 2);
    }

    void right_click_selects_only_the_row_under_the_pointer() {
        AppFixture f;
        // The newest comes first, so the rows are c.csv, b.csv and a.csv from top to bottom; the
        // last check of this test depends on that.
        for (const char* name : {"a.csv", "b.csv", "c.csv"}) f.open(small_csv(f, name));
        show_imports_tab(f);
        QMenu* menu = f.app->imports_tab->import_context_menu;
        QTest::mouseClick(tree_of(f)->viewport(), Qt::LeftButton, {}, row_point(f, 0));
        QTest::mouseClick(tree_of(f)->viewport(), Qt::LeftButton, Qt::ControlModifier, row_point(f, 2));
        QCOMPARE(selected_rows(f), (QList<int>{0, 2}));

        // Below the last row and on the heading: no menu, the selection stays.
        QPoint below = tree_of(f)->visualItemRect(tree_of(f)->topLevelItem(2)).bottomLeft() + QPoint(20, 30);
        // Makes sure the point, 30 pixels under the last row, really misses every item before it
        // is used.
        QVERIFY(!tree_of(f)->itemAt(below));
        right_click(tree_of(f)->viewport(), below);
        // The heading has a viewport of its own, so the click goes there and the point counts from
        // its corner.
        right_click(tree_of(f)->header()->viewport(), QPoint(30, 5));
        // Gives a menu that opens with a delay the chance to appear before its absence is checked.
        AppFixture::settle();
        QVERIFY(!menu->isVisible());
        QCOMPARE(selected_rows(f), (QList<int>{0, 2}));

        // On a row that was selected with another one: only that row is left.
        right_click(tree_of(f)->viewport(), row_point(f, 2));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(selected_rows(f), QList<int>{2});
        QCOMPARE(tree_of(f)->currentItem(), tree_of(f)->topLevelItem(2));
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions()[0]->text(), QString("Ausgewählten Import laden"));
        QCOMPARE(menu->actions()[1]->text(), QString("Ausgewählten Import löschen"));
        // An open menu would still be up during the mouse events that follow, so it is closed
        // first.
        menu->hide();

        // A double click with the right button reloads nothing.
        QString status = f.status();
        QTest::mouseDClick(tree_of(f)->viewport(), Qt::RightButton, {}, row_point(f, 2));
        QCOMPARE(f.status(), status);
        QVERIFY(f.dialogs->of_kind("info").empty());

        // With several rows selected the first in list order is used.
        QTest::mouseClick(tree_of(f)->viewport(), Qt::LeftButton, Qt::ControlModifier, row_point(f, 1));
        // Row 2 was selected before row 1, so taking the first in list order and taking the first
        // one clicked give different files here: b.csv and a.csv.
        QCOMPARE(selected_rows(f), (QList<int>{1, 2}));
        QTest::mouseClick(f.app->imports_tab->delete_import_button, Qt::LeftButton);
        // Questions add up over the whole test, so back() picks the one just asked. No "yes" was
        // queued, so nothing is deleted.
        QVERIFY(f.dialogs->of_kind("question").back().text.contains("Datei: b.csv"));
    }

    void language_switch_refills_the_list_and_clears_the_selection() {
        AppFixture f;
        f.open(small_csv(f, "a.csv"));
        f.open(small_csv(f, "b.csv"));
        QStringList before = row_texts(f, 0);
        select_row(f, 1);
        click_language(f, "en");
        QVERIFY(selected_rows(f).isEmpty());
        QCOMPARE(tree_of(f)->topLevelItemCount(), 2);
        // File, counts, table and time must read the same after the refill; just the headings and
        // the menu change with the language.
        QCOMPARE(row_texts(f, 0), before);
        QCOMPARE(tree_of(f)->headerItem()->text(ZEIT), QString("Imported at"));
        QCOMPARE(f.app->imports_tab->import_context_menu->actions()[0]->text(), QString("Load selected import"));
    }

    void failing_store_keeps_the_new_data_on_screen() {
        AppFixture f;
        f.open(small_csv(f, "alt.csv"));
        // The selection serves as a marker: refilling the list clears it, so finding it still
        // there later proves that no refill took place.
        select_row(f, 0);
        // The trigger is stored in the database itself, so it also acts on the window's own
        // connection. Its text becomes SQLite's error message, which the dialog is expected to
        // show.
        exec_sql(f.db_path(), "CREATE TRIGGER refuse BEFORE INSERT ON imports BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
        const QStringList stored_before = history_contents(f.db_path());
        // Guards the comparison at the end: a snapshot that failed to open would equal another
        // failed one. A real one has at least the imports table, one data table and one row.
        QVERIFY2(stored_before.contains("imports") && stored_before.size() >= 3, qPrintable(stored_before.join('\n')));

        std::string path = f.write("neu.csv", "a;b\n1;2\n3;4\n5;6\n7;8\n");
        f.open(path);
        auto errors = f.dialogs->of_kind("error");
        QCOMPARE(int(errors.size()), 1);
        QCOMPARE(errors[0].title, QString("Fehler"));
        QVERIFY2(errors[0].text.contains("disk is full"), qPrintable(errors[0].text));
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));
        // The new data is current and shown everywhere but in the list, which
        // was not refilled: the selection made before is still there.
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(path));
        // Four rows tell the new file from alt.csv, which has three.
        QCOMPARE(f.app->load_flow().data()->row_count(), std::size_t(4));
        QVERIFY(overview(f).contains("neu.csv"));
        QCOMPARE(f.app->chart_tab->plot->plottableCount(), 2);
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
        QCOMPARE(selected_rows(f), QList<int>{0});
        QCOMPARE(row_texts(f, 0)[DATEI], QString("alt.csv"));
        // The store rolled back whole: no data table of its own is left behind.
        QCOMPARE(history_contents(f.db_path()), stored_before);
    }

    // A history without write bits (as its owner or root may leave it) is read:
    // the window starts, lists and reloads its imports, shows a file it opens,
    // and says why that file is not stored. The file stays as it was.
    void a_read_only_history_is_read_and_the_opened_file_shown() {
        AppFixture f;
        f.open(small_csv(f, "alt.csv"));
        // The window is closed before the bytes are read, so the file is compared in a state that
        // no open connection can still change.
        f.app.reset();
        const std::string stored = veltaro::test::read_file(f.db_path());
        namespace fs = std::filesystem;
        // Replaces all permissions, so no write bit is left for anyone. This has to happen while
        // no window is open.
        fs::permissions(f.db_path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        f.start();
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
        QCOMPARE(row_texts(f, 0)[DATEI], QString("alt.csv"));

        std::string path = f.write("neu.csv", "a;b\n1;2\n3;4\n5;6\n7;8\n");
        f.open(path);
        auto errors = f.dialogs->of_kind("error");
        QCOMPARE(int(errors.size()), 1);
        QCOMPARE(errors[0].text, QString::fromStdString("Die Historien-Datenbank " + f.db_path() +
                                                        " kann nur gelesen werden und bleibt unverändert: Permission denied"));
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(path));
        QCOMPARE(f.app->load_flow().data()->row_count(), std::size_t(4));
        QCOMPARE(f.app->chart_tab->plot->plottableCount(), 2);
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);

        show_imports_tab(f);
        select_row(f, 0);
        QTest::mouseClick(f.app->imports_tab->load_import_button, Qt::LeftButton);
        AppFixture::settle();
        // Still the single error from opening neu.csv; the reload itself must add none.
        QCOMPARE(int(f.dialogs->of_kind("error").size()), 1);
        QCOMPARE(f.status(), QString("Geladen: 3 Zeilen | 3 Spalten | Aus Historie geladen"));
        f.app.reset();
        QCOMPARE(veltaro::test::read_file(f.db_path()), stored);
        // Gives the owner's write bit back once the last comparison has been made.
        fs::permissions(f.db_path(), fs::perms::owner_read | fs::perms::owner_write);
    }

    void history_failures_are_reported() {
        AppFixture f;
        f.open(small_csv(f, "a.csv"));
        QString table = stored_table(f);
        f.open(f.write("b.csv", "x,y\n1,2\n"));
        // Remembers b.csv as the current file, which the failed reload must leave in place.
        std::string current = f.app->load_flow().path();

        // The data table went missing behind the window's back.
        exec_sql(f.db_path(), ("DROP TABLE \"" + table.toStdString() + "\"").c_str());
        StatusTrail trail(f.app->top_bar->job_progress->text_label);
        select_row(f, 1);
        QTest::mouseClick(f.app->imports_tab->load_import_button, Qt::LeftButton);
        AppFixture::settle();
        auto errors = f.dialogs->of_kind("error");
        QCOMPARE(int(errors.size()), 1);
        QCOMPARE(errors[0].title, QString("Fehler"));
        QVERIFY2(errors[0].text.contains("no such table"), qPrintable(errors[0].text));
        QCOMPARE(trail.texts.value(0), "Lade Import " + table + "...");
        QCOMPARE(f.status(), QString("Import konnte nicht geladen werden"));
        QCOMPARE(f.app->load_flow().path(), current);
        // The one row of b.csv; three rows would mean that a.csv had replaced it.
        QCOMPARE(f.app->load_flow().data()->row_count(), std::size_t(1));

        // The import row went missing: Spanish still reports in German.
        click_language(f, "es");
        exec_sql(f.db_path(), "DELETE FROM imports");
        select_row(f, 0);
        f.dialogs->yes_no_answers.push_back(true);
        QTest::mouseClick(f.app->imports_tab->delete_import_button, Qt::LeftButton);
        errors = f.dialogs->of_kind("error");
        // The dialogs add up over the test, so the new error is the second one.
        QCOMPARE(int(errors.size()), 2);
        // Only the title is Spanish; the message and the status line stay German.
        QCOMPARE(errors[1].title, QString("Error"));
        QVERIFY2(errors[1].text.startsWith("Import-ID nicht gefunden: "), qPrintable(errors[1].text));
        QCOMPARE(f.status(), QString("Import konnte nicht gelöscht werden"));
    }

    void deleting_a_large_import_gives_its_space_back() {
        // A history made before the file gave space back by itself.
        AppFixture f;
        const std::string db = (f.dir.path() / "earlier.db").string();
        // The table is made here by hand so that the window meets a database that already has
        // content instead of creating one itself.
        exec_sql(db, "CREATE TABLE imports (id INTEGER PRIMARY KEY AUTOINCREMENT, imported_at TEXT NOT NULL, "
                     "file_path TEXT NOT NULL, dataset_table TEXT NOT NULL, row_count INTEGER NOT NULL, "
                     "column_count INTEGER NOT NULL, original_columns_json TEXT NOT NULL, "
                     "sanitized_columns_json TEXT NOT NULL)");
        const auto start = [&] {
            // Replaces the fixture's own window, so tree_of, status and the other helpers work on
            // this database from here on.
            f.app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{db, f.dialogs});
            f.app->show();
        };
        // The file's size once the window let go of it: everything written is in it then.
        const auto size_when_closed = [&] {
            f.app.reset();
            return std::filesystem::file_size(db);
        };
        start();
        std::string big = "t;a;b\n";
        // The numbered text differs in every row and makes this import far larger than the small
        // one, so removing it must show in the file size.
        for (int i = 0; i < 60'000; ++i) big += std::to_string(i) + ";" + std::to_string(i * 0.5) + ";x" + std::to_string(i) + "\n";
        f.open(small_csv(f, "klein.csv"));
        f.open(f.write("gross.csv", big));
        const auto before = size_when_closed();
        start();
        show_imports_tab(f);
        // The large file was opened last and is therefore row 0.
        select_row(f, 0);
        f.dialogs->yes_no_answers.push_back(true);
        QTest::mouseClick(f.app->imports_tab->delete_import_button, Qt::LeftButton);
        // Rewriting the file runs behind the progress bar, which cannot stop it,
        // and the window does not wait for it.
        ui::JobProgressBar* progress = f.app->top_bar->job_progress;
        // These checks must come straight after the click, before the event loop runs again,
        // because settling lets the job finish and hides the bar.
        QVERIFY(f.app->busy());
        QVERIFY(progress->isVisible());
        QVERIFY(!f.app->top_bar->status_label->isVisible());
        QCOMPARE(progress->text_label->text(), QString("Historie wird verkleinert..."));
        QVERIFY(!progress->cancel_button->isVisible());
        // The row has already left the list while the file is still being rewritten.
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
        f.settle();
        QVERIFY(!progress->isVisible());
        QVERIFY2(f.status().startsWith("Import gelöscht: "), qPrintable(f.status()));
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
        QCOMPARE(row_texts(f, 0)[DATEI], QString("klein.csv"));
        QVERIFY(f.dialogs->of_kind("error").empty());
        const auto after = size_when_closed();
        // What remains is the three-row import, so less than half the former size is a loose bound
        // that needs no exact page counts.
        QVERIFY2(after < before / 2, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        start();
        QCOMPARE(tree_of(f)->topLevelItemCount(), 1);
    }

    void two_windows_share_one_database() {
        AppFixture f;
        f.open(small_csv(f, "a.csv"));
        ui::VeltaroApp second(ui::AppEnvironment{f.db_path(), f.dialogs});
        QCOMPARE(second.imports_tab->import_tree->topLevelItemCount(), 1);
        second.show();
        f.dialogs->open_answers.push_back(QString::fromStdString(small_csv(f, "b.csv")));
        QTest::mouseClick(second.top_bar->open_button, Qt::LeftButton);
        AppFixture::settle();
        QVERIFY2(second.top_bar->status_label->text().contains(" | SQLite-Tabelle: "), qPrintable(second.top_bar->status_label->text()));
        QCOMPARE(second.imports_tab->import_tree->topLevelItemCount(), 2);
        // The first window learns of b.csv when its own import refills the list. The order is then
        // c.csv, b.csv, a.csv, so the other window's import is row 1.
        f.open(small_csv(f, "c.csv"));
        QCOMPARE(tree_of(f)->topLevelItemCount(), 3);
        QCOMPARE(row_texts(f, 1)[DATEI], QString("b.csv"));
        QVERIFY(f.dialogs->of_kind("error").empty());
    }
};

// Supplies main with an application object for widgets. The moc file is included below because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ImportsTabTest)
#include "ImportsTabTest.moc"
