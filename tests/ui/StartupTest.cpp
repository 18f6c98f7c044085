// Start-up and the history database: a database that cannot be opened stops
// the program with a message naming it, and leaves the file alone; a database
// that another window or program holds for a moment is waited for.
#include <QProcess>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <future>
#include <sqlite3.h>
#include <thread>

#include "core/Error.h"
#include "ui/imports/ImportsTab.h"
#include "ui/support/AppFixture.h"

using namespace veltaro;
using veltaro::test::AppFixture;
using veltaro::test::TempDir;

namespace {

const std::string NOT_SQLITE = "Zeit;Wert\n0;1,5\nthis is a text file, not a database\n";

// Lays out a home folder whose ~/.veltaro/veltaro.db cannot serve as the
// history; returns the database path.
std::string broken_home(const TempDir& home, const QString& kind) {
    std::filesystem::path db = home.path() / ".veltaro" / "veltaro.db";
    if (kind == "text file") home.write(".veltaro/veltaro.db", NOT_SQLITE);
    if (kind == "folder is a file") home.write(".veltaro", NOT_SQLITE);
    if (kind == "database is a folder") std::filesystem::create_directories(db);
    return db.string();
}

// The bytes a broken database path holds, or its kind when it is no file.
std::string contents(const std::filesystem::path& path) {
    if (std::filesystem::is_directory(path)) return "<folder>";
    return veltaro::test::read_file(path.string());
}

std::filesystem::path left_alone(const TempDir& home, const QString& kind) {
    return kind == "folder is a file" ? home.path() / ".veltaro" : home.path() / ".veltaro" / "veltaro.db";
}

// Another program takes the database with an exclusive lock and keeps it for
// a moment; the returned thread ends when it has let go.
std::thread hold_database(const std::string& db_path, std::chrono::milliseconds how_long) {
    std::promise<void> locked;
    std::future<void> is_locked = locked.get_future();
    std::thread holder([db_path, how_long, locked = std::move(locked)]() mutable {
        sqlite3* db = nullptr;
        sqlite3_open(db_path.c_str(), &db);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        locked.set_value();
        std::this_thread::sleep_for(how_long);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    is_locked.wait();
    return holder;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void unusable_database_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << "text file" << "file is not a database";
        QTest::newRow("folder is a file") << "folder is a file" << "Not a directory";
        QTest::newRow("database is a folder") << "database is a folder" << "unable to open database file";
    }

    void unusable_database() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TempDir home;
        std::string db = broken_home(home, kind);
        std::string before = contents(left_alone(home, kind));
        const QString expected =
            QString("Die Historien-Datenbank %1 konnte nicht geöffnet werden: ").arg(QString::fromStdString(db));

        // In the process: the window's constructor fails with the message.
        auto dialogs = std::make_shared<test::ScriptedDialogs>();
        QString message;
        try {
            ui::VeltaroApp app(ui::AppEnvironment{db, dialogs});
            QFAIL("the window started on an unusable database");
        } catch (const VeltaroError& e) {
            message = QString::fromUtf8(e.what());
        }
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(dialogs->shown.empty());
        QCOMPARE(contents(left_alone(home, kind)), before);

        // The program itself: it says so and ends with 1 instead of waiting.
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.path().string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(VELTARO_GUI_PATH, {});
        QVERIFY(program.waitForStarted());
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(err.contains(expected), qPrintable(err));
        QVERIFY2(err.contains(reason), qPrintable(err));
        QCOMPARE(contents(left_alone(home, kind)), before);
    }

    void a_fresh_home_gets_an_empty_history() {
        TempDir home;
        std::string db = (home.path() / ".veltaro" / "veltaro.db").string();
        ui::VeltaroApp app(ui::AppEnvironment{db, std::make_shared<test::ScriptedDialogs>()});
        QVERIFY(std::filesystem::is_regular_file(db));
        QCOMPARE(app.imports_tab->import_tree->topLevelItemCount(), 0);
        QCOMPARE(app.top_bar->status_label->text(), QString("Bereit"));
    }

    void a_database_held_by_another_program_is_waited_for() {
        AppFixture f;
        f.open(f.write("a.csv", "x,y\n1,2\n"));

        // A second window starts while another program holds the database.
        std::thread holder = hold_database(f.db_path(), std::chrono::milliseconds(300));
        ui::VeltaroApp second(ui::AppEnvironment{f.db_path(), f.dialogs});
        holder.join();
        QCOMPARE(second.imports_tab->import_tree->topLevelItemCount(), 1);

        // And a file opened while it is held is stored once it is free.
        holder = hold_database(f.db_path(), std::chrono::milliseconds(300));
        f.open(f.write("b.csv", "x,y\n3,4\n"));
        holder.join();
        QVERIFY2(f.status().contains(" | SQLite-Tabelle: "), qPrintable(f.status()));
        QVERIFY(f.dialogs->of_kind("error").empty());
        QCOMPARE(f.app->imports_tab->import_tree->topLevelItemCount(), 2);
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
