/*
 * Runs the history command of veltaro-cli against SQLite files in temporary folders and checks
 * exit codes, output and what later calls read back. Data gets into a database either through
 * FilledHistory, which stores two datasets directly with DataRepository, or by importing CSV files
 * the tests write. Table names and ids are taken from the printed JSON and passed to later load
 * and delete calls, so the order of calls matters. run_cli serves single calls, while CliProcesses
 * lets runs overlap: start returns a number, and wait turns it into the result.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "core/history/DataRepository.h"
#include "core/i18n/Translator.h"
#include "support/CliRun.h"

using namespace veltaro;
using veltaro::test::CliRun;
using veltaro::test::run_cli;
using veltaro::test::TempDir;

extern char** environ;

namespace {

// A German measurement file of `rows` rows and five columns.
std::string measurement_csv(std::size_t rows) {
    std::string text = "Zeit;Temp (°C);Stufe;Höhe m;Name\n";
    // The values follow from the row number, with decimal commas. Row 401 reads
    // "401;1,5;2;1203,25;x11": 401 % 400 = 1, 401 % 7 = 2, 401 * 3 = 1203 and 401 % 13 = 11.
    for (std::size_t i = 0; i < rows; ++i)
        text += std::to_string(i) + ";" + std::to_string(i % 400) + ",5;" + std::to_string(i % 7) + ";" +
                std::to_string(i * 3) + ",25;x" + std::to_string(i % 13) + "\n";
    return text;
}

// exit_code stays -1 when the process did not end normally, for example after a signal, so it
// cannot be taken for a real exit code.
struct ProcessResult {
    int exit_code = -1;
    std::string out, err;
};

// veltaro-cli runs as processes of their own, started without waiting.
class CliProcesses {
public:
    // Keeps a reference to the folder, so the TempDir has to outlive this object. The tests
    // declare it first for that reason.
    explicit CliProcesses(const TempDir& dir) : dir_(dir) {}

    // Returns the run's number.
    std::size_t start(std::vector<std::string> args) {
        // The number is the index into pids_ and also names the output files: run 0 writes to out0
        // and err0. Files of their own keep the output of overlapping runs apart.
        std::size_t n = pids_.size();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, file(n, "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, file(n, "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        args.insert(args.begin(), VELTARO_CLI_PATH);
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change from here until the spawn.
        // The program path was inserted before this loop to become argv[0], and the list has to
        // end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, VELTARO_CLI_PATH, &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        pids_.push_back(pid);
        return n;
    }

    ProcessResult wait(std::size_t n) {
        ProcessResult r;
        int status = 0;
        if (pids_[n] > 0 && waitpid(pids_[n], &status, 0) == pids_[n] && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
        // Marks the run as collected, so the destructor does not wait for it a second time.
        pids_[n] = -1;
        r.out = veltaro::test::read_file(file(n, "out"));
        r.err = veltaro::test::read_file(file(n, "err"));
        return r;
    }

    // Collects the runs a test left behind, for example when an ASSERT returned early. No child
    // process then outlives the object and writes into a folder that is being removed.
    ~CliProcesses() {
        for (std::size_t n = 0; n < pids_.size(); ++n)
            if (pids_[n] > 0) wait(n);
    }

private:
    std::string file(std::size_t n, const char* what) const { return (dir_.path() / (what + std::to_string(n))).string(); }
    const TempDir& dir_;
    std::vector<pid_t> pids_;
};

// The database file with its write-ahead log, as the disk holds them.
std::uintmax_t history_bytes(const std::string& db) {
    // The error code belongs to the log file alone: a missing "-wal" file counts as 0 bytes, while
    // a missing database file throws.
    std::error_code ec;
    std::uintmax_t log = std::filesystem::file_size(db + "-wal", ec);
    return std::filesystem::file_size(db) + (ec ? 0 : log);
}

void sql(const std::string& db_path, const std::string& statements) {
    sqlite3* db = nullptr;
    // ASSERT leaves just this helper, not the calling test, which carries on after the recorded
    // failure.
    ASSERT_EQ(sqlite3_open(db_path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}


// The member order matters: db is built from dir.path(), so dir has to be declared before it. The
// "h" folder does not exist yet when the repository is given the path. The repository is local to
// the constructor and thus gone before a test starts the program on the same file.
struct FilledHistory {
    TempDir dir;
    std::string db = (dir.path() / "h" / "veltaro.db").string();
    std::string first_table, second_table;

    FilledHistory() {
        Translator tr;
        DataRepository repo(db, tr);
        TextColumnBuilder names;
        // A text column with one value and one missing cell. Its heading "Zeit | Name" holds
        // characters that are awkward in SQL names, which lets the load test check that the
        // original heading comes back.
        names.add_text("Höhe");
        names.add_missing();
        first_table = repo.save_dataframe("/data/first.log.txt",
                                          Dataset({Column::integers("n", {1, 2}), names.finish("Zeit | Name")}))
                          .table_name;
        second_table = repo.save_dataframe("/data/second", Dataset({Column::floats("Temp (°C)", {1.5, 2.5, 3.5})})).table_name;
    }
};

} // namespace

TEST(HistoryCli, ListsImportsNewestFirst) {
    FilledHistory h;
    CliRun r = run_cli(h.dir, {"history", "--db", h.db, "list"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto rows = nlohmann::json::parse(r.out);
    ASSERT_EQ(rows.size(), 2u);
    // Newest first puts the second dataset saved at index 0 and the first at index 1.
    EXPECT_EQ(rows[0]["file_path"], "/data/second");
    EXPECT_EQ(rows[0]["dataset_table"], h.second_table);
    EXPECT_EQ(rows[0]["row_count"], 3);
    EXPECT_EQ(rows[1]["column_count"], 2);
    std::vector<std::string> keys;
    for (auto& [key, value] : rows[1].items()) keys.push_back(key);
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_GT(rows[0]["id"].get<int>(), rows[1]["id"].get<int>());

    CliRun limited = run_cli(h.dir, {"history", "--db", h.db, "list", "--limit", "1"});
    EXPECT_EQ(nlohmann::json::parse(limited.out).size(), 1u);
}

TEST(HistoryCli, LoadPrintsTheReloadedDatasetWithHistoryMeta) {
    FilledHistory h;
    CliRun r = run_cli(h.dir, {"history", "--db", h.db, "load", h.first_table, "--head", "1"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    // The format comes from the last ending of the stored path, so "first.log.txt" gives TXT.
    // "/data/second" has no ending and gives "Historie" below.
    EXPECT_EQ(j["meta"]["format"], "TXT");
    EXPECT_EQ(j["meta"]["encoding"], "aus SQLite geladen");
    EXPECT_EQ(j["meta"]["separator"], "-");
    EXPECT_EQ(j["row_count"], 2);
    EXPECT_EQ(j["columns"][1]["name"], "Zeit | Name");
    // --head 1 cuts the printed cells to one row, while row_count above still reports both. The
    // integer 1 is printed as text.
    EXPECT_EQ(j["cells"], nlohmann::json::parse(R"([["1", "Höhe"]])"));

    CliRun plain = run_cli(h.dir, {"history", "--db", h.db, "load", h.second_table});
    EXPECT_EQ(nlohmann::json::parse(plain.out)["meta"]["format"], "Historie");
}

TEST(HistoryCli, LoadPrintsWhatInspectPrintsForTheFile) {
    TempDir dir;
    std::string db = (dir.path() / "r.db").string();
    std::string csv = dir.write("flug.csv", "Zeitstempel;Höhe m;Temp (°C);Name\n2024-05-01 12:00:00;100;20,5;a\n"
                                            "2024-05-01 12:00:01;101;20,75;b\n2024-05-01 12:00:02;103;21,0;c\n");
    CliRun imported = run_cli(dir, {"history", "--db", db, "import", csv});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    std::string table = nlohmann::json::parse(imported.out)["table_name"];
    // ordered_json keeps the keys as printed, whereas plain json would sort them. The comparison
    // of the two key lists below therefore checks their order too.
    auto inspected = nlohmann::ordered_json::parse(run_cli(dir, {"inspect", csv}).out);
    CliRun load = run_cli(dir, {"history", "--db", db, "load", table});
    ASSERT_EQ(load.exit_code, 0) << load.err;
    auto loaded = nlohmann::ordered_json::parse(load.out);

    std::vector<std::string> inspect_keys, load_keys;
    for (auto& [key, value] : inspected.items()) inspect_keys.push_back(key);
    for (auto& [key, value] : loaded.items()) load_keys.push_back(key);
    EXPECT_EQ(load_keys, inspect_keys);
    // The timeline printed after loading must equal the one from the file itself, so time column
    // and values have to survive storage in a form that is recognised again.
    EXPECT_EQ(loaded["timeline"], inspected["timeline"]);
    EXPECT_EQ(loaded["timeline"]["candidates"][0]["label"], "Zeitstempel");
    EXPECT_EQ(loaded["y_defaults"], inspected["y_defaults"]);
}

TEST(HistoryCli, DeletePrintsTheTableAndFailuresExitOne) {
    FilledHistory h;
    CliRun list = run_cli(h.dir, {"history", "--db", h.db, "list"});
    // Index 1 is the older import, the one stored as first_table.
    std::string id = std::to_string(nlohmann::json::parse(list.out)[1]["id"].get<int>());

    CliRun r = run_cli(h.dir, {"history", "--db", h.db, "delete", id});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, h.first_table + "\n");

    // Both cases depend on the delete above: the same id is deleted again, and the table that went
    // with it is loaded.
    const std::pair<std::vector<std::string>, std::string> failures[] = {
        {{"history", "--db", h.db, "delete", id}, "Import-ID nicht gefunden: " + id + "\n"},
        {{"history", "--db", h.db, "load", h.first_table}, "Import-Tabelle nicht gefunden: " + h.first_table + "\n"},
    };
    for (auto& [args, message] : failures) {
        CliRun f = run_cli(h.dir, args);
        EXPECT_EQ(f.exit_code, 1);
        EXPECT_EQ(f.err, message);
        EXPECT_EQ(f.out, "");
    }
}

TEST(HistoryCli, WrongUsageExitsTwo) {
    TempDir dir;
    std::string db = (dir.path() / "u.db").string();
    // In order: no action, an unknown action, an id that is not a number, load without a table
    // name, and --db without its value.
    const std::vector<std::string> cases[] = {
        {"history", "--db", db},
        {"history", "--db", db, "frobnicate"},
        {"history", "--db", db, "delete", "abc"},
        {"history", "--db", db, "load"},
        {"history", "--db"},
    };
    for (auto& args : cases) EXPECT_EQ(run_cli(dir, args).exit_code, 2) << args.back();
}

TEST(HistoryCli, UnusableDatabaseFailsAndKeepsTheFile) {
    TempDir dir;
    // An existing file that is not SQLite. The message has to name its path, and the content must
    // be the same afterwards, so the program may not replace the file with a new database.
    std::string db = dir.write("veltaro.db", "plain text, no database");
    CliRun r = run_cli(dir, {"history", "--db", db, "list"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(db), std::string::npos) << r.err;
    EXPECT_EQ(veltaro::test::read_file(db), "plain text, no database");
}

TEST(HistoryCli, ImportStoresAFileAndPrintsTableAndMapping) {
    TempDir dir;
    std::string db = (dir.path() / "i.db").string();
    std::string csv = dir.write("mess.csv", "Zeit;Temp (°C)\n1;20,5\n2;21,0\n");
    CliRun r = run_cli(dir, {"history", "--db", db, "import", csv});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto j = nlohmann::ordered_json::parse(r.out);
    // The raw string needs the delimiter J because the text contains a parenthesis followed by a
    // quote, after "°C", which would end a plain raw string there.
    EXPECT_EQ(j["mapping"].dump(), R"J({"Zeit":"Zeit","Temp (°C)":"Temp_C"})J");
    CliRun list = run_cli(dir, {"history", "--db", db, "list"});
    auto rows = nlohmann::json::parse(list.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["dataset_table"], j["table_name"]);
    EXPECT_EQ(rows[0]["file_path"], csv);
    EXPECT_EQ(rows[0]["row_count"], 2);

    CliRun missing = run_cli(dir, {"history", "--db", db, "import", (dir.path() / "gone.xlsx").string()});
    EXPECT_EQ(missing.exit_code, 1);
    // Still one entry: the failed import of the missing file left no row in the list.
    EXPECT_EQ(nlohmann::json::parse(run_cli(dir, {"history", "--db", db, "list"}).out).size(), 1u);
}

TEST(HistoryCli, FileWiderThanATableIsRefusedAndNothingStored) {
    TempDir dir;
    std::string db = (dir.path() / "w.db").string();
    std::string header, row;
    // Builds a heading line and one data row of 16,000 columns, eight times the 2,000 named in the
    // expected message.
    for (int c = 0; c < 16'000; ++c) {
        header += (c ? ";Kanal " : "Kanal ") + std::to_string(c);
        row += c ? ";1" : "1";
    }
    std::string csv = dir.write("wide.csv", header + "\n" + row + "\n");
    CliRun r = run_cli(dir, {"history", "--db", db, "import", csv});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Die Historie speichert höchstens 2,000 Spalten je Import; diese Datei hat 16,000 Spalten.\n");
    EXPECT_EQ(nlohmann::json::parse(run_cli(dir, {"history", "--db", db, "list"}).out).size(), 0u);
}

TEST(HistoryCli, ConcurrentImportsAllLandAndReadersNeverWait) {
    TempDir dir;
    // A fresh path: the first processes also race to create the file and its tables.
    std::string db = (dir.path() / "shared" / "veltaro.db").string();
    const std::size_t rows = 100'000;
    std::string csv = dir.write("mess.csv", measurement_csv(rows));
    const std::vector<std::string> import = {"history", "--db", db, "import", csv};
    const std::vector<std::string> list = {"history", "--db", db, "list", "--limit", "100"};
    auto expect_success = [](CliProcesses& runs, const std::vector<std::size_t>& ids) {
        for (std::size_t id : ids) {
            ProcessResult r = runs.wait(id);
            EXPECT_EQ(r.exit_code, 0) << "#" << id << ": " << r.err;
        }
    };
    {
        // The block ends this object before the next CliProcesses starts. That one counts from 0
        // again and reuses the same output files, so these runs have to be finished and read by
        // then.
        CliProcesses runs(dir);
        std::vector<std::size_t> ids;
        for (int i = 0; i < 16; ++i) {
            ids.push_back(runs.start(import));
            // True for i = 0, 4, 8 and 12, so four list runs are mixed in with the 16 imports.
            if (i % 4 == 0) ids.push_back(runs.start(list));
        }
        expect_success(runs, ids);
    }

    // Another program holds the write lock longer than the busy timeouts of
    // the past: readers and start-ups go on at once, writers wait their turn.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &writer), SQLITE_OK);
    // With a write-ahead log, an exclusive transaction shuts out other writers but not readers,
    // who go on seeing the last committed state. The uncommitted DELETE makes that visible: a
    // reader that saw it would list 0 imports.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; DELETE FROM imports", nullptr, nullptr, nullptr), SQLITE_OK);
    auto held_since = std::chrono::steady_clock::now();
    CliProcesses runs(dir);
    std::vector<std::size_t> imports;
    for (int i = 0; i < 8; ++i) imports.push_back(runs.start(import));
    std::size_t reader = runs.start(list);
    // The reader is awaited while the lock is still held, so its success shows that it did not
    // need the lock released.
    ProcessResult listed = runs.wait(reader);
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(nlohmann::json::parse(listed.out).size(), 16u); // the writer's uncommitted delete is not seen
    EXPECT_LT(std::chrono::steady_clock::now() - held_since, std::chrono::seconds(5));
    // Counted from the moment the lock was taken, so the time spent on the reader is included and
    // the lock is held for at least 5.5 seconds.
    std::this_thread::sleep_until(held_since + std::chrono::milliseconds(5500));
    // Brings back the 16 deleted entries and frees the lock for the eight waiting imports, hence
    // the 24 expected below.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    expect_success(runs, imports);

    auto all = nlohmann::json::parse(run_cli(dir, list).out);
    ASSERT_EQ(all.size(), 24u);
    // A set drops duplicates, so 24 names in it show that no two concurrent imports were given the
    // same table.
    std::set<std::string> tables;
    for (auto& row : all) {
        tables.insert(row["dataset_table"].get<std::string>());
        EXPECT_EQ(row["row_count"], rows);
    }
    EXPECT_EQ(tables.size(), 24u);
    CliRun loaded = run_cli(dir, {"history", "--db", db, "load", *tables.begin(), "--head", "1"});
    ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
    EXPECT_EQ(nlohmann::json::parse(loaded.out)["row_count"], rows);
}

TEST(HistoryCli, DeletingAnImportGivesItsSpaceBack) {
    TempDir dir;
    std::string big = dir.write("big.csv", measurement_csv(100'000));
    std::string small = dir.write("small.csv", measurement_csv(3));
    // A history of this program, and one an earlier version made: rollback
    // journal, large pages, no auto-vacuum.
    std::string fresh = (dir.path() / "fresh.db").string();
    std::string earlier = (dir.path() / "earlier.db").string();
    // page_size comes before CREATE TABLE because the first write to a new database fixes the size
    // of its pages.
    sql(earlier, "PRAGMA page_size = 65536; CREATE TABLE imports (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "imported_at TEXT NOT NULL, file_path TEXT NOT NULL, dataset_table TEXT NOT NULL, "
                 "row_count INTEGER NOT NULL, column_count INTEGER NOT NULL, original_columns_json TEXT NOT NULL, "
                 "sanitized_columns_json TEXT NOT NULL)");
    // The second value is the expected standard error of the delete: nothing for the fresh file,
    // and the notice about shrinking for the earlier one.
    for (auto& [db, announced] : {std::pair{fresh, ""}, std::pair{earlier, "Historie wird verkleinert...\n"}}) {
        SCOPED_TRACE(db);
        ASSERT_EQ(run_cli(dir, {"history", "--db", db, "import", small}).exit_code, 0);
        // Measured after a first small import, so the tables and pages the history itself needs
        // are already part of the baseline.
        std::uintmax_t small_only = history_bytes(db);
        CliRun imported = run_cli(dir, {"history", "--db", db, "import", big});
        ASSERT_EQ(imported.exit_code, 0) << imported.err;
        std::uintmax_t with_big = history_bytes(db);
        // Makes sure the big import takes up real space; without that, the size check after the
        // delete would prove little.
        ASSERT_GT(with_big, small_only + 2'000'000);

        auto rows = nlohmann::json::parse(run_cli(dir, {"history", "--db", db, "list"}).out);
        CliRun deleted = run_cli(dir, {"history", "--db", db, "delete", std::to_string(rows[0]["id"].get<int>())});
        ASSERT_EQ(deleted.exit_code, 0) << deleted.err;
        EXPECT_EQ(deleted.out, rows[0]["dataset_table"].get<std::string>() + "\n");
        EXPECT_EQ(deleted.err, announced);
        // Back to about the size before the import (auto-vacuum needs a page of its own).
        EXPECT_LT(history_bytes(db), small_only + (with_big - small_only) / 10);

        // rows was read before the delete, and its index 1 is the small import, which must still
        // load in full after the file has shrunk.
        CliRun kept = run_cli(dir, {"history", "--db", db, "load", rows[1]["dataset_table"]});
        ASSERT_EQ(kept.exit_code, 0) << kept.err;
        EXPECT_EQ(nlohmann::json::parse(kept.out)["row_count"], 3);
    }
}
