// Desktop conventions around the window: the command line, dropping files,
// keyboard shortcuts and their tooltips.
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <qcustomplot.h>

#include "core/Constants.h"
#include "core/history/DataRepository.h"
#include "ui/YListWidget.h"
#include "ui/chart/ChartTab.h"
#include "ui/imports/ImportsTab.h"
#include "ui/support/AppFixture.h"
#include "ui/support/FileDrop.h"
#include "ui/table/TableTab.h"

using veltaro::test::AppFixture;
using veltaro::test::drop_on;
using veltaro::test::file_url;
using veltaro::test::TempDir;

namespace {

// Three rows in two columns, with decimal commas. The tests rely on these counts: the stored row
// count of 3, the status text "3 Zeilen | 2 Spalten" and the zoom to 1.5–2.5, which lies inside
// the Zeit values 1 to 3.
const char* const CSV = "Zeit;Wert\n1;1,5\n2;2,25\n3;3\n";

struct Run {
    int exit_code;
    QString out, err;
};

// Starts from the system environment and overrides three entries: Qt draws without a display, and
// the home and runtime folders point into `home`, so a started program keeps its database there
// and not in the user's real home. Only the path is passed on, so `home` has to outlive the
// process.
QProcessEnvironment gui_environment(const TempDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.path().string()));
    return env;
}

// Runs the real program to its end, with a fresh home for each call so that no run sees the data
// of another. `home` is declared before the process and is therefore destroyed after it. This
// suits only arguments that make the program exit by itself.
Run run_gui(const QStringList& args) {
    TempDir home;
    QProcess p;
    p.setProcessEnvironment(gui_environment(home));
    p.start(VELTARO_GUI_PATH, args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A drag from a file manager that enters the window over `over` and is dropped
// there. Sent to the native window, so that the toolkit picks the target widget
// as it does for a real drag. File managers add the paths as text as well.
int import_rows(const AppFixture& f) { return f.app->imports_tab->import_tree->topLevelItemCount(); }

} // namespace

// The first two tests start the built program as a separate process and judge it by its output or
// its database. The others drive a window inside the test process through AppFixture, where
// widgets and recorded dialogs can be read directly.
class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void help_and_version_answer_without_a_window() {
        Run help = run_gui({"--help"});
        QCOMPARE(help.exit_code, 0);
        QVERIFY2(help.out.startsWith("usage: veltaro [FILE]\n"), qPrintable(help.out));
        Run version = run_gui({"--version"});
        QCOMPARE(version.exit_code, 0);
        QCOMPARE(version.out, QString("veltaro " VELTARO_VERSION "\n"));
        // Usage errors exit with 2 and write to stderr, while the help above goes to stdout with
        // code 0.
        Run bad = run_gui({"--bogus"});
        QCOMPARE(bad.exit_code, 2);
        QVERIFY2(bad.err.startsWith("veltaro: unknown option: --bogus\nusage: veltaro [FILE]"), qPrintable(bad.err));
        QCOMPARE(run_gui({"a.csv", "b.csv"}).exit_code, 2);
    }

    // The window of another process can't be inspected from here, so the test polls the database
    // in the temporary home until the import shows up there.
    void file_argument_is_opened_and_stored_at_start() {
        TempDir home;
        std::string csv = home.write("daten/messung.csv", CSV);
        QProcess p;
        p.setProcessEnvironment(gui_environment(home));
        // Started in the file's folder with a relative name, as from a shell.
        p.setWorkingDirectory(QString::fromStdString((home.path() / "daten").string()));
        p.start(VELTARO_GUI_PATH, {"messung.csv"});
        QVERIFY(p.waitForStarted());
        std::string db = (home.path() / ".veltaro" / "veltaro.db").string();
        std::vector<veltaro::ImportEntry> imports;
        // Polling ends at the first import found, after 60 seconds, or as soon as the program is
        // no longer running.
        QDeadlineTimer give_up(60000);
        while (imports.empty() && !give_up.hasExpired() && p.state() == QProcess::Running) {
            QTest::qWait(50);
            if (!std::filesystem::exists(db)) continue;
            try {
                veltaro::Translator t("de");
                imports = veltaro::DataRepository(db, t).recent_imports();
            } catch (const std::exception&) {
                // The window may be writing at this moment; ask again.
            }
        }
        // Read before the kill, since afterwards the state would no longer tell whether the
        // program had stayed open by itself.
        bool still_running = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished();
        QVERIFY2(still_running, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        QCOMPARE(int(imports.size()), 1);
        // The argument was the bare name "messung.csv", but the stored path has to be the one
        // `home.write` returned.
        QCOMPARE(imports[0].file_path, csv);
        QCOMPARE(imports[0].row_count, 3);
    }

    // The steps build on each other: each one checks the label, status or import count against
    // what the drop before it left behind.
    void dropped_files_open_through_the_load_flow() {
        AppFixture f;
        std::string a = f.write("a.csv", CSV), b = f.write("b.csv", "x,y\n1,2\n");
        QVERIFY(drop_on(f.app->chart_tab->plot, {file_url(a)}));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(a));
        QVERIFY2(f.status().startsWith("Geladen: 3 Zeilen | 2 Spalten | SQLite-Tabelle: dataset_"), qPrintable(f.status()));
        QCOMPARE(import_rows(f), 1);

        // Over the search entry the files still go to the window, not into the entry as text.
        QVERIFY(drop_on(f.app->controls->y_search_entry, {file_url(b), file_url(a)}));
        // The drag carries the paths as text too, so an empty entry shows that the text was not
        // inserted.
        QCOMPARE(f.app->controls->y_search_entry->text(), QString());
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(b));
        QVERIFY2(f.status().startsWith("Geladen: 1 Zeilen | 2 Spalten | SQLite-Tabelle: dataset_"), qPrintable(f.status()));
        QVERIFY2(f.status().endsWith(" | 2 Dateien abgelegt: nur die erste wurde geöffnet"), qPrintable(f.status()));
        QCOMPARE(import_rows(f), 2);

        // A file that cannot be read: the error box and the failure line, the data stays.
        QVERIFY(drop_on(f.app->controls->y_list, {file_url(f.dir.path().string() + "/missing.csv")}));
        QCOMPARE(int(f.dialogs->of_kind("error").size()), 1);
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(b));

        // Links to elsewhere are refused and change nothing.
        QVERIFY(!drop_on(f.app->chart_tab->plot, {QUrl("https://example.org/data.csv")}));
        QCOMPARE(f.status(), QString("Datei konnte nicht geladen werden"));
        // Still 2, which covers both the unreadable file and the refused link: neither added an
        // import.
        QCOMPARE(import_rows(f), 2);
    }

    void shortcuts_work_wherever_the_focus_is() {
        AppFixture f;
        // Qt matches shortcuts against the active window, so keys sent earlier could go
        // unanswered.
        QVERIFY(QTest::qWaitForWindowActive(f.app.get()));
        std::string csv = f.write("a.csv", CSV);
        // Queued before the key press, because the dialog that Ctrl+O opens takes its answer from
        // here.
        f.dialogs->open_answers.push_back(QString::fromStdString(csv));
        QTest::keyClick(f.app.get(), Qt::Key_O, Qt::ControlModifier);
        AppFixture::settle();
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(csv));
        QCOMPARE(import_rows(f), 1);

        QWidget* focus_places[] = {f.app.get(), f.app->controls->y_search_entry, f.app->controls->y_list, f.app->controls->x_combo,
                                   f.app->chart_tab->plot, f.app->table_tab->tree, f.app->imports_tab->import_tree};
        for (QWidget* w : focus_places) {
            QByteArray where = w->objectName().isEmpty() ? QByteArray(w->metaObject()->className()) : w->objectName().toUtf8();
            w->setFocus();
            // Counted anew for each widget, as the list of shown dialogs keeps growing over the
            // rounds.
            std::size_t shown = f.dialogs->shown.size();
            QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
            QVERIFY2(f.dialogs->shown.size() == shown + 1, where);
            QCOMPARE(f.dialogs->shown.back().title, QString("Sichtbare Diagrammdaten exportieren"));
            QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            // The title differs from that of the Ctrl+S dialog, so the last entry can't be the one
            // left from the step before.
            QCOMPARE(f.dialogs->shown.back().title, QString("Diagramm als PNG speichern"));

            // Each round has to zoom in again, because Escape ended the previous one at the full
            // range. The check that follows makes sure there is a zoom for Escape to undo.
            f.app->chart_tab->plot->xAxis->setRange(1.5, 2.5);
            AppFixture::settle();
            QVERIFY2(f.app->chart().active_range() != veltaro::FULL_RANGE_TOKEN, where);
            QTest::keyClick(w, Qt::Key_Escape);
            AppFixture::settle();
            QVERIFY2(f.app->chart().active_range() == veltaro::FULL_RANGE_TOKEN, where);

            // Each F5 adds one import, so the count is compared with its value just before the
            // key: 1 becomes 2 for the first widget, 2 becomes 3 for the next.
            int imports = import_rows(f);
            QTest::keyClick(w, Qt::Key_F5);
            AppFixture::settle();
            QVERIFY2(import_rows(f) == imports + 1, where);

            // Tab 0 comes last, so each later round starts there and every key press in it has to
            // change the tab. Index 1 is reached with Ctrl+2, as the keys count from 1.
            for (int tab : {1, 2, 0}) {
                QTest::keyClick(w, Qt::Key(Qt::Key_1 + tab), Qt::ControlModifier);
                QVERIFY2(f.app->notebook->currentIndex() == tab, where);
            }
        }
        QVERIFY(f.dialogs->of_kind("error").empty());
    }

    void buttons_name_their_keys() {
        AppFixture f;
        // The key names are the toolkit's, in the window's language.
        struct Case {
            const char* code;
            QString ctrl, shift;
        } cases[] = {{"de", "Strg", "Umschalt"}, {"en", "Ctrl", "Shift"}};
        // Both languages are set in the same window, so the second pass also shows that tooltips
        // already set follow a language switch.
        for (const Case& c : cases) {
            QTest::mouseClick(f.app->top_bar->language_buttons.at(c.code), Qt::LeftButton);
            QCOMPARE(f.app->top_bar->open_button->toolTip(), c.ctrl + "+O");
            QCOMPARE(f.app->controls->export_visible_button_left->toolTip(), c.ctrl + "+S");
            QCOMPARE(f.app->chart_tab->export_visible_button_chart->toolTip(), c.ctrl + "+S");
            QCOMPARE(f.app->controls->export_png_button_left->toolTip(), c.ctrl + "+" + c.shift + "+S");
            QCOMPARE(f.app->chart_tab->reset_range_button->toolTip(), QString("Esc"));
            // Index 0 gives "Strg+1" in German and "Ctrl+1" in English.
            for (int tab = 0; tab < 3; ++tab)
                QCOMPARE(f.app->notebook->tabToolTip(tab), QString("%1+%2").arg(c.ctrl).arg(tab + 1));
        }
    }
};

// Supplies the main function, which creates the application object and runs the private slots as
// tests in the order they are declared.
QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
