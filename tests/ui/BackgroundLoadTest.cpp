// Reading and storing on a worker: the window paints and answers while a file
// is read, a cancelled read changes nothing, and the history store finishes
// before anything that could start new work.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <qcustomplot.h>
#include <sqlite3.h>

#include "core/data/DataFileLoader.h"
#include "ui/ControlsPanel.h"
#include "ui/JobProgressBar.h"
#include "ui/YListWidget.h"
#include "ui/chart/ChartTab.h"
#include "ui/imports/ImportsTab.h"
#include "ui/table/TableTab.h"
#include "support/DatasetsWorkbook.h"
#include "ui/support/AppFixture.h"
#include "ui/support/FileDrop.h"

using namespace veltaro;
using veltaro::test::AppFixture;

namespace {

// Runs the application window against work that a test can hold still, so the window can be
// examined while a job is in progress. A gated reader parks the worker before it reads, the test
// waits until the worker has arrived, checks or cancels, then opens the gate and lets the window
// settle. Snapshots of what the window shows, taken before and after, tell whether a cancelled
// read left a trace. The history side is held in the same way by a foreign write transaction, and
// its release lets the pending store go on. One test drives the job runner by itself, with a
// worker that reports made-up row counts.
constexpr const char* SLOW_NAME = "slow.csv";

// Holds a reader at its start until the test lets it go; it stops early at
// the cancel flag when `stops_at_cancel`, as the real readers do between pieces.
class ReadGate {
public:
    // Plain, not atomic, and read by the worker: set it before the read starts. When false, pass()
    // ignores the cancel flag and returns only once the gate is open, so the reader goes on to
    // load the file although the user has cancelled.
    bool stops_at_cancel = true;
    // A workbook's sheet that is read as slowly as a file named SLOW_NAME.
    std::optional<std::string> slow_sheet;
    // Set on the worker and polled by the test thread, hence atomic. It is not reset, so it tells
    // of the first gated read only; a second one in the same test would find it already true.
    std::atomic<bool> entered{false};

    // Waits in slices of 2 ms because nothing signals changed_ when the cancel flag is set; the
    // loop has to wake by itself to see it. The flag is checked only while the gate is shut: once
    // open, pass() returns at once, cancelled or not.
    void pass(const LoadControl& control) {
        entered = true;
        std::unique_lock lock(mutex_);
        while (!open_) {
            if (stops_at_cancel && control.cancel_requested()) throw LoadCancelled();
            changed_.wait_for(lock, std::chrono::milliseconds(2));
        }
    }
    // The gate stays open for good, so later reads run straight through. A second call changes
    // nothing, which the fixture's destructor relies on after a test has opened the gate itself.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// A window whose reader waits at the gate for files named SLOW_NAME. The gate
// opens before the window goes, so a failed check never leaves a worker waiting.
struct GatedFixture {
    // Shared with the reader's lambda, which keeps its own reference: the gate lives as long as a
    // copy of the reader does, whatever order the window and the fixture end in.
    std::shared_ptr<ReadGate> gate = std::make_shared<ReadGate>();
    AppFixture f;

    // Replaces the window that AppFixture made with one that has the gated reader, on the same
    // database path and dialogs.
    GatedFixture() {
        auto g = gate;
        ui::FileReader reader = [g](const std::string& path, const Translator& t, const LoadControl& control,
                                    const ImportSettings& settings) {
            // The gate comes before load_file, so nothing of the file is read while the worker
            // waits, and a LoadCancelled thrown there skips the load. The path is matched by its
            // ending, since the files are opened with their full path.
            if (path.ends_with(SLOW_NAME) || (g->slow_sheet && settings.sheet.user_value() == g->slow_sheet)) g->pass(control);
            return DataFileLoader::load_file(path, t, control, settings);
        };
        f.app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{f.db_path(), f.dialogs, reader});
        f.app->show();
        AppFixture::settle();
    }
    // The destructor's body runs before the members are destroyed, so a waiting worker is let go
    // before `f` takes the window down.
    ~GatedFixture() { gate->open(); }

    // Starts reading a slow file through the open button and waits until the worker is in the reader.
    bool start_slow_read() {
        // The answer must be queued before the click, which brings up the open dialog. The file's
        // three rows and two columns are the "3 Zeilen | 2 Spalten" that a finished load reports
        // in the status.
        f.dialogs->open_answers.push_back(QString::fromStdString(f.write(SLOW_NAME, "t;u\n0;5\n1;6\n2;7\n")));
        QTest::mouseClick(f.app->top_bar->open_button, Qt::LeftButton);
        // qWaitFor keeps the event loop running while it polls, so the window stays alive
        // meanwhile. It gives false after ten seconds, which the callers turn into a failed check.
        return QTest::qWaitFor([this] { return gate->entered.load(); }, 10'000);
    }
};

// A second program's write transaction on the history: every store waits
// until it ends.
class HistoryWriteLock {
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would hold nothing until
    // its first write, and the store would not have to wait.
    explicit HistoryWriteLock(const std::string& db_path) {
        sqlite3_open(db_path.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~HistoryWriteLock() { release(); }
    // The transaction wrote nothing, so its COMMIT only gives the lock back. The null pointer
    // makes a second call do nothing, as when the destructor follows an explicit release.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Counts the rows shown in the imports tab, not those in the database: a stored file counts here
// only once the tree has been filled again.
int import_rows(const AppFixture& f) { return f.app->imports_tab->import_tree->topLevelItemCount(); }

// What the window shows of its current data.
struct Shown {
    // The defaulted comparison covers each field, so a field added here is checked by the tests
    // that compare snapshots, provided shown() fills it.
    QString status, file, title, overview;
    int curves = 0, table_rows = 0, imports = 0, tab = 0;
    std::vector<std::string> selected;
    bool operator==(const Shown&) const = default;
};

// Copies values out of the widgets instead of keeping pointers, so a snapshot taken before a job
// stays as it was when the window changes.
Shown shown(const AppFixture& f) {
    Shown s;
    s.status = f.status();
    s.file = f.app->top_bar->file_label->text();
    s.title = f.app->chart_tab->plot->title_text();
    s.overview = f.app->chart_tab->info_text->toPlainText();
    s.curves = f.app->chart_tab->plot->plottableCount();
    // -1 stands for a table without a model, to tell it from a model that has no rows.
    s.table_rows = f.app->table_tab->tree->model() ? f.app->table_tab->tree->model()->rowCount() : -1;
    s.imports = import_rows(f);
    s.tab = f.app->notebook->currentIndex();
    s.selected = f.app->_get_selected_y_cols();
    return s;
}

} // namespace

// Qt Test calls the private slots one by one, and the slot ending in _data supplies the rows for
// the test of the same name. Each test builds its own window, so none depends on what an earlier
// one left.
class BackgroundLoadTest : public QObject {
    Q_OBJECT
private slots:
    void a_cancelled_read_leaves_everything_as_before_data() {
        QTest::addColumn<bool>("stops_at_cancel");
        QTest::newRow("the reader stops at the flag") << true;
        QTest::newRow("the reader had finished anyway") << false;
    }
    void a_cancelled_read_leaves_everything_as_before() {
        QFETCH(bool, stops_at_cancel);
        GatedFixture g;
        AppFixture& f = g.f;
        g.gate->stops_at_cancel = stops_at_cancel;
        f.open(f.write("first.csv", "zeit_s;Temp\n0;20\n1;21\n2;23\n"));
        const Shown before = shown(f);
        // Without a curve to lose, the comparison at the end would prove little.
        QVERIFY(before.curves > 0);

        QVERIFY(g.start_slow_read());
        ui::JobProgressBar* progress = f.app->top_bar->job_progress;
        QVERIFY(progress->isVisible());
        QVERIFY(!f.app->top_bar->status_label->isVisible());
        QCOMPARE(progress->text_label->text(), QString("slow.csv wird geladen..."));
        QVERIFY(progress->cancel_button->isVisible());
        QCOMPARE(progress->cancel_button->text(), QString("Abbrechen"));
        // The rest of the window takes no input meanwhile.
        QTest::mouseClick(f.app->notebook->tabBar(), Qt::LeftButton, {},
                          f.app->notebook->tabBar()->tabRect(2).center());
        QCOMPARE(f.app->notebook->currentIndex(), before.tab);
        // An item view takes its mouse events on the viewport, and visualItemRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(f.app->controls->y_list->viewport(), Qt::LeftButton, {},
                          f.app->controls->y_list->visualItemRect(f.app->controls->y_list->item(0)).center());
        QCOMPARE(f.app->_get_selected_y_cols(), before.selected);

        // Cancel first, then open: the other way round the read could finish before the flag is
        // set. When the reader stops at the flag the gate lets go by itself; in the other row it
        // is open() that frees the worker, and the result that then arrives must be dropped.
        QTest::mouseClick(progress->cancel_button, Qt::LeftButton);
        g.gate->open();
        AppFixture::settle();
        QVERIFY(!f.app->busy());
        QVERIFY(shown(f) == before);
        QVERIFY(f.dialogs->of_kind("error").empty());
        QVERIFY(!progress->isVisible());
        QVERIFY(f.app->top_bar->status_label->isVisible());
        // The load flow's own path is checked as well as the label, so that a later reload would
        // not pick up the cancelled file.
        QCOMPARE(f.app->load_flow().path(), before.file.toStdString());
    }

    void a_cancelled_comparison_read_adds_no_run_and_stores_nothing() {
        GatedFixture g;
        AppFixture& f = g.f;
        f.open(f.write("first.csv", "zeit_s;Temp\n0;20\n1;21\n2;23\n"));
        const Shown before = shown(f);
        f.dialogs->open_answers.push_back(QString::fromStdString(f.write(SLOW_NAME, "zeit_s;Temp\n0;5\n1;6\n")));
        QTest::mouseClick(f.app->top_bar->compare_button, Qt::LeftButton);
        // start_slow_read() presses the open button; a comparison starts from another one, so the
        // wait for the worker is repeated here.
        QVERIFY(QTest::qWaitFor([&] { return g.gate->entered.load(); }, 10'000));
        ui::JobProgressBar* progress = f.app->top_bar->job_progress;
        QVERIFY(progress->cancel_button->isVisible());
        QTest::mouseClick(progress->cancel_button, Qt::LeftButton);
        g.gate->open();
        AppFixture::settle();
        QVERIFY(!f.app->busy());
        QVERIFY(f.app->chart().runs().empty());
        // Unlike a cancelled open, which brings the old status back, a cancelled comparison leaves
        // a message of its own.
        QCOMPARE(f.status(), QString("Vergleich abgebrochen: slow.csv nicht geladen"));
        // The chart, the table and the history as they were.
        Shown after = shown(f);
        // The status is the one field meant to differ; taking it over lets a single comparison
        // cover the rest.
        after.status = before.status;
        QVERIFY(after == before);
        QCOMPARE(import_rows(f), 1);
    }

    void a_cancelled_sheet_switch_leaves_the_shown_sheet() {
        GatedFixture g;
        AppFixture& f = g.f;
        // Set before the first open, as the worker reads it without a lock. That open shows "iris"
        // and passes by the gate, because only a read with "mtcars" as the chosen sheet is held.
        g.gate->slow_sheet = "mtcars";
        f.open(test::write_datasets_xlsx(f.dir));
        QComboBox* sheets = f.app->controls->sheet_combo;
        QCOMPARE(sheets->currentText(), QString("iris"));
        const Shown before = shown(f);
        // A copy of the name, to show at the end that the data itself is still that of the first
        // sheet and not just the text in the box.
        const std::string first_column = f.app->load_flow().data()->column(0).name();

        // The user picks the sheet from the box's popup; it is read on the worker.
        const int index = sheets->findText("mtcars");
        // Setting the index in code does not emit activated(), which Qt keeps for a user's choice,
        // so the test emits it. From here the box already says "mtcars", and the cancel has to set
        // it back to "iris".
        sheets->setCurrentIndex(index);
        emit sheets->activated(index);
        QVERIFY(QTest::qWaitFor([&] { return g.gate->entered.load(); }, 10'000));
        ui::JobProgressBar* progress = f.app->top_bar->job_progress;
        QVERIFY(progress->isVisible());
        QVERIFY(progress->cancel_button->isVisible());

        QTest::mouseClick(progress->cancel_button, Qt::LeftButton);
        g.gate->open();
        AppFixture::settle();
        QVERIFY(shown(f) == before);
        QCOMPARE(sheets->currentText(), QString("iris"));
        QCOMPARE(f.app->load_flow().data()->column(0).name(), first_column);
        QCOMPARE(meta_text(f.app->load_flow().meta(), "sheet_name"), std::string("iris"));
        QVERIFY(f.dialogs->of_kind("error").empty());
    }

    void a_y_list_changed_during_a_read_is_what_the_load_carries_over() {
        GatedFixture g;
        AppFixture& f = g.f;
        f.open(f.write("first.csv", "zeit_s;Temp\n0;20\n1;21\n"));
        QVERIFY(g.start_slow_read());
        // Not a user's input (the window takes none now): the program's own change.
        f.app->controls->y_search_entry->setText("u");
        g.gate->open();
        AppFixture::settle();
        // The filter was typed while first.csv was still shown, yet it is applied to the new
        // columns: of `t` and `u` in slow.csv only `u` matches, so it alone is listed, selected
        // and drawn.
        QCOMPARE(f.app->controls->listed_y_columns(), std::vector<std::string>({"u"}));
        QCOMPARE(f.app->_get_selected_y_cols(), std::vector<std::string>({"u"}));
        QCOMPARE(f.app->chart().curves().size(), std::size_t(1));
        QVERIFY(f.app->chart().curves().find("u"));
    }

    void the_window_paints_and_answers_during_a_read() {
        GatedFixture g;
        AppFixture& f = g.f;
        QVERIFY(g.start_slow_read());
        const QString status_before = f.status();

        int ticks = 0, bar_paints = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // The timer can fire only when the window's thread returns to its event loop. A read on
        // that thread would leave ticks at 0.
        timer.start(1);
        struct PaintCounter : QObject {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            // Returning false passes the event on; true would swallow it and the bar would not
            // paint itself.
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++*count;
                return false;
            }
        } counter(&bar_paints);
        f.app->top_bar->job_progress->bar->installEventFilter(&counter);
        QTest::qWait(100);
        QVERIFY2(ticks > 0, "a timer fires while the file is read");
        QVERIFY2(bar_paints > 0, "the progress is painted while the file is read");
        // The gate is still shut, so the ticks and paints counted above did fall within the read.
        QVERIFY(f.app->busy());

        // A second open and a drop are refused with a note; no dialog comes up.
        const auto opens = f.dialogs->of_kind("open").size();
        // No answer is queued for this shortcut: the open must be turned down before it reaches
        // the dialog, which the unchanged count of "open" calls shows.
        QTest::keyClick(f.app.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(test::drop_on(f.app->chart_tab->plot, {test::file_url(f.write("dropped.csv", "a;b\n1;2\n"))}, false));
        QTest::qWait(20);
        QCOMPARE(f.dialogs->of_kind("open").size(), opens);
        QCOMPARE(f.app->top_bar->job_progress->text_label->text(),
                 QString("slow.csv wird geladen... | abgelehnt: erst nach dem Laden"));

        g.gate->open();
        AppFixture::settle();
        QVERIFY(f.app->top_bar->file_label->text().endsWith("slow.csv"));
        // Only the beginning is compared, since the table's name goes on after "dataset_".
        QVERIFY2(f.status().startsWith("Geladen: 3 Zeilen | 2 Spalten | SQLite-Tabelle: dataset_"), qPrintable(f.status()));
        QVERIFY(f.status() != status_before);
        // One import: the dropped file was refused for good, not put off until the read had ended.
        QCOMPARE(import_rows(f), 1);
    }

    void a_new_file_takes_the_place_of_the_old_in_one_step() {
        GatedFixture g;
        AppFixture& f = g.f;
        f.open(f.write("first.csv", "zeit_s;Temp;Druck\n0;20;1000\n1;21;1001\n2;23;999\n"));
        // What the user sees of a file, read at every paint of any part of the window.
        struct Seen {
            QString file, title, y_list, overview, progress;
            bool operator==(const Seen&) const = default;
        };
        // Reads all parts at the same moment, so one changed ahead of the others shows up as a
        // mixed record. An invisible bar gives an empty progress text.
        auto seen = [&f] {
            QStringList names;
            for (int i = 0; i < f.app->controls->y_list->count(); ++i) names << f.app->controls->y_list->item(i)->text();
            ui::JobProgressBar* progress = f.app->top_bar->job_progress;
            return Seen{f.app->top_bar->file_label->text(), f.app->chart_tab->plot->title_text(), names.join('|'),
                        f.app->chart_tab->info_text->toPlainText(),
                        progress->isVisible() ? progress->text_label->text() : QString()};
        };
        const Seen old = seen();
        struct Watch : QObject {
            std::function<void()> on_paint;
            // Installed on the application object, the filter sees the events of every widget, so
            // a paint of any part records the whole window. It returns false to let the paint go
            // ahead.
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint && o->isWidgetType()) on_paint();
                return false;
            }
        } watch;
        std::vector<Seen> painted;
        watch.on_paint = [&] { painted.push_back(seen()); };
        QVERIFY(g.start_slow_read());
        // Installed after the read has begun: a paint before that would show the old file without
        // the read's bar, which the loop below counts as neither old nor new.
        qApp->installEventFilter(&watch);
        QTest::qWait(50);
        g.gate->open();
        AppFixture::settle();
        qApp->removeEventFilter(&watch);
        const Seen now = seen();
        QVERIFY(now.file.endsWith("slow.csv"));
        // Each compared part must differ between the two files, otherwise a mix of both could pass
        // as whole.
        QVERIFY(now.y_list != old.y_list && now.title != old.title && now.overview != old.overview);

        // Until the switch the old file is shown whole, under the bar of the
        // read; from then on the new one, whole, with the store's bar or none.
        bool switched = false;
        // Walks the paints in order. Old, old, new, new passes; old, new, old fails at the third,
        // because `switched` is already true; a new title beside the old file name fails at once,
        // being neither.
        for (const Seen& s : painted) {
            const bool still_old = s.file == old.file && s.title == old.title && s.y_list == old.y_list &&
                                   s.overview == old.overview && s.progress == "slow.csv wird geladen...";
            const bool all_new = s.file == now.file && s.title == now.title && s.y_list == now.y_list &&
                                 s.overview == now.overview && !s.progress.startsWith("slow.csv wird geladen");
            QVERIFY2(still_old || all_new, qPrintable(QString("a half-new window: %1 / %2 / %3 / %4")
                                                          .arg(s.file, s.title, s.y_list, s.progress)));
            QVERIFY2(!(switched && still_old), "the old file came back");
            switched = switched || all_new;
        }
        // At least one paint must show the new file; with no paints recorded the loop would have
        // checked nothing.
        QVERIFY(switched);
    }

    void the_history_store_ends_before_a_second_load_starts() {
        AppFixture f;
        std::string first = f.write("first.csv", "zeit_s;Temp\n0;20\n1;21\n");
        std::string second = f.write("second.csv", "zeit_s;Druck\n0;1.5\n1;1.6\n2;1.7\n");
        // Taken after the window is built, and declared after it: when a check fails and the test
        // returns, the lock is released before the window is destroyed.
        HistoryWriteLock lock(f.db_path());
        f.dialogs->open_answers.push_back(QString::fromStdString(first));
        QTest::mouseClick(f.app->top_bar->open_button, Qt::LeftButton);
        // The chart comes first, the store waits behind the other program's transaction.
        QVERIFY(QTest::qWaitFor([&] { return f.app->jobs().phase() == ui::JobRunner::Phase::Storing; }, 10'000));
        QVERIFY(f.app->chart_tab->plot->plottableCount() > 0);
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(first));
        QCOMPARE(f.app->top_bar->job_progress->text_label->text(),
                 QString("first.csv wird in der Historie gespeichert..."));
        // A store offers no cancel, unlike a read.
        QVERIFY(!f.app->top_bar->job_progress->cancel_button->isVisible());

        // A second open waits for the store; so do a reload and a delete.
        f.dialogs->open_answers.push_back(QString::fromStdString(second));
        // The answer is ready, but the dialog must not ask for it yet: the count stays at 1 until
        // the store is done. Unlike an open during a read, this one is remembered and carried out
        // later.
        QTest::keyClick(f.app.get(), Qt::Key_O, Qt::ControlModifier);
        QTest::qWait(50);
        QVERIFY(f.dialogs->of_kind("open").size() == 1);
        QVERIFY(f.app->top_bar->job_progress->text_label->text().endsWith(" | wartet, bis die Historie gespeichert ist"));
        QCOMPARE(import_rows(f), 0);

        lock.release();
        // Carries through the whole chain: the first store ends, the waiting open brings up its
        // dialog, and the second file is read, shown and stored.
        AppFixture::settle();
        QCOMPARE(f.dialogs->of_kind("open").size(), std::size_t(2));
        QVERIFY(f.dialogs->of_kind("error").empty());
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(second));
        QVERIFY2(f.status().startsWith("Geladen: 3 Zeilen | 2 Spalten | SQLite-Tabelle: dataset_"), qPrintable(f.status()));
        // Each file stored once, the first before the second.
        auto imports = DataRepository(f.db_path(), f.app->translator()).recent_imports();
        // Read from the database through a repository of its own, not from the window. The newest
        // import comes first, so index 0 is the second file.
        QCOMPARE(imports.size(), std::size_t(2));
        QCOMPARE(imports[0].file_path, second);
        QCOMPARE(imports[1].file_path, first);
        QCOMPARE(import_rows(f), 2);
    }

    void a_store_past_its_last_row_says_that_it_finishes() {
        QWidget top;
        auto* status = new QLabel(&top);
        auto* progress = new ui::JobProgressBar(&top);
        Translator german("de");
        ui::JobRunner jobs(&top, progress, status, german);
        top.show();
        std::atomic<std::uint64_t> rows{0};
        std::atomic<bool> release{false};
        // Lets the worker go also when a check below fails.
        struct Release {
            std::atomic<bool>& flag;
            ~Release() { flag = true; }
        } release_at_end{release};
        // The first key is the text while rows are being written, the last one the text once they
        // all are. The worker reports over and over until released, so the test can move `rows`
        // and watch the bar follow.
        jobs.store({"job_storing", {{"file", "messung.csv"}}, "job_storing_commit"},
                   [&](const ui::JobRunner::Report& report) {
                       while (!release) {
                           report(rows, 4);
                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       }
                   },
                   [](std::exception_ptr) {});
        rows = 2;
        // The bar runs in thousandths: 2 of 4 rows is 500.
        QVERIFY(QTest::qWaitFor([&] { return progress->bar->value() == 500; }, 10'000));
        QCOMPARE(progress->text_label->text(), QString("messung.csv wird in der Historie gespeichert..."));
        // Every row written, the commit still running: a busy bar and a text that says so.
        rows = 4;
        // Qt shows a bar whose minimum and maximum are both 0 as busy, without a percentage.
        QVERIFY(QTest::qWaitFor([&] { return progress->bar->maximum() == 0; }, 10'000));
        QCOMPARE(progress->text_label->text(), QString("messung.csv: Speichern wird abgeschlossen..."));
        release = true;
        // The runner becomes idle through the event loop after the worker has returned, so this
        // has to be waited for.
        QVERIFY(QTest::qWaitFor([&] { return !jobs.busy(); }, 10'000));
    }

    void closing_waits_for_the_running_store() {
        AppFixture f;
        std::string file = f.write("first.csv", "zeit_s;Temp\n0;20\n1;21\n");
        HistoryWriteLock lock(f.db_path());
        f.dialogs->open_answers.push_back(QString::fromStdString(file));
        QTest::mouseClick(f.app->top_bar->open_button, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return f.app->jobs().phase() == ui::JobRunner::Phase::Storing; }, 10'000));
        // close() gives false because the window refuses the close event while the store runs. The
        // wish is kept: after the release the window goes without a second call.
        QVERIFY(!f.app->close());
        QVERIFY(f.app->isVisible());
        lock.release();
        QVERIFY(QTest::qWaitFor([&] { return !f.app->isVisible(); }, 10'000));
        // A fresh repository shows that the import reached the file before the window went.
        DataRepository history(f.db_path(), f.app->translator());
        QCOMPARE(history.recent_imports().size(), std::size_t(1));
    }

    // The data a new file replaces are freed on a worker; the program's end
    // joins the workers, so none of them may wait on the data's other holders.
    void a_closed_window_leaves_no_worker_behind() {
        {
            // The inner block destroys the window before the pool is checked. Opening the second
            // file replaces the first one's data, which starts the freeing on a worker.
            AppFixture f;
            f.open(f.write("first.csv", "zeit_s;Temp\n0;20\n1;21\n"));
            f.open(f.write("second.csv", "zeit_s;Druck\n0;1\n1;2\n"));
        }
        // Gives false if a pool thread is still busy after two seconds, so a stuck worker fails
        // the check here instead of hanging the program at its end.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(2'000));
    }
};

// Supplies main() with the application object that the widgets and qApp need. The .moc include
// below it is required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(BackgroundLoadTest)
#include "BackgroundLoadTest.moc"
