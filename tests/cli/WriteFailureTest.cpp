// Writing the exports and the history past a file-size limit, and onto links.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/CliRun.h"
#include "support/FlightLog.h"

using veltaro::test::BoundedCliRun;
using veltaro::test::CliBounds;
using veltaro::test::read_file;
using veltaro::test::run_cli;
using veltaro::test::run_cli_bounded;
using veltaro::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string table_of(int rows) {
    std::string text = "a;b;c\n";
    for (int i = 0; i < rows; ++i) text += std::to_string(i) + ";" + std::to_string(i) + ".5;x" + std::to_string(i) + "\n";
    return text;
}

// The temporary files a write leaves when it does not clean up: ".NAME.NNN.tmp".
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".tmp") out.push_back(e.path().filename().string());
    return out;
}

// Opened for writing, as the program opens it: a transaction cut short by a
// failed write is rolled back from its journal by the next connection.
std::string integrity_of(const std::string& db_path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

// Past the limit a write fails with EFBIG: the program reports it like a full
// disk, in its own words, removes its temporary file and leaves the old target.
TEST(WriteFailure, FileSizeLimitFailsTheExportAndKeepsTheOldTarget) {
    TempDir dir;
    std::string in = dir.write("big.csv", table_of(20000));
    struct Case {
        const char* name;
        std::uint64_t limit;
    };
    // A limit of a few KB stops the workbook's own file; one of a few hundred
    // KB stops the library's staging files and leaves a cut sheet.
    const Case cases[] = {{"out.csv", 64 << 10}, {"out.xlsx", 4 << 10}, {"staged.xlsx", 256 << 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = dir.write(c.name, "old");
        BoundedCliRun r = run_cli_bounded(dir, {"convert", in, out}, CliBounds{.file_size_bytes = c.limit});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("Export fehlgeschlagen: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("[ERROR]"), std::string::npos) << r.err;
        EXPECT_EQ(read_file(out), "old");
        EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
    }
}

TEST(WriteFailure, FileSizeLimitFailsTheImportAndKeepsTheHistory) {
    TempDir dir;
    std::string db = (dir.path() / "history.db").string();
    std::string small = dir.write("small.csv", table_of(3));
    std::string big = dir.write("big.csv", table_of(200000));
    ASSERT_EQ(run_cli(dir, {"history", "--db", db, "import", small}).exit_code, 0);
    const std::uint64_t limit = fs::file_size(db) + (256 << 10);

    BoundedCliRun r = run_cli_bounded(dir, {"history", "--db", db, "import", big}, CliBounds{.file_size_bytes = limit});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;

    EXPECT_EQ(integrity_of(db), "ok");
    veltaro::test::CliRun list = run_cli(dir, {"history", "--db", db, "list"});
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_NE(list.out.find("small.csv"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("big.csv"), std::string::npos) << list.out;
    // Without the limit the same import goes through.
    EXPECT_EQ(run_cli(dir, {"history", "--db", db, "import", big}).exit_code, 0);
}

// A link names the file the user means: it is written through and stays a link.
TEST(WriteFailure, ExportOntoALinkWritesTheFileItNames) {
    TempDir dir;
    std::string in = dir.write("data.csv", "a;b\n1;x\n2;y\n");
    fs::create_directory(dir.path() / "real");
    fs::create_directory(dir.path() / "links");
    for (const char* name : {"t.csv", "t.xlsx"}) {
        SCOPED_TRACE(name);
        std::string target = dir.write(std::string("real/") + name, "old");
        fs::path link = dir.path() / "links" / name;
        fs::create_symlink(fs::path("..") / "real" / name, link);
        veltaro::test::CliRun r = run_cli(dir, {"convert", in, link.string()});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(read_file(target), "old");
        EXPECT_EQ(run_cli(dir, {"inspect", link.string()}).exit_code, 0);
        EXPECT_EQ(leftovers(dir.path() / "real"), std::vector<std::string>{});
        EXPECT_EQ(leftovers(dir.path() / "links"), std::vector<std::string>{});
    }
}

// The PDF writer reports no failed write: past the limit the picture fails
// like the others, and the old file stays whole.
TEST(WriteFailure, FileSizeLimitFailsThePictureAndKeepsTheOldTarget) {
    TempDir dir;
    std::string log = dir.write("flight.log", veltaro::test::steady_flight_log(50));
    for (const char* name : {"keep.png", "keep.svg", "keep.pdf"}) {
        SCOPED_TRACE(name);
        std::string out = dir.write(name, "old");
        BoundedCliRun r = run_cli_bounded(dir, {"plot", log, out}, CliBounds{.file_size_bytes = 20 << 10});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(out + ": File too large"), std::string::npos) << r.err;
        EXPECT_EQ(read_file(out), "old");
        EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
    }
}

// A file name is the file system's bytes: one that is not UTF-8 gets the
// whole picture, under that very name.
TEST(WriteFailure, APictureGoesToAFileNameThatIsNotUtf8) {
    TempDir dir;
    std::string log = dir.write("flight.log", veltaro::test::steady_flight_log(50));
    const fs::path folder = dir.path() / "bilder";
    fs::create_directory(folder);
    for (const char* name : {"bild\xff.pdf", "bild\xe4.svg", "\xfe.png"}) {
        const std::string out = (folder / name).string();
        veltaro::test::CliRun r = run_cli(dir, {"plot", log, out});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::vector<std::string> files;
        for (auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{name}) << "the picture, nothing else";
        const std::string bytes = read_file(out);
        fs::remove(out);
        if (std::string_view(name).ends_with(".pdf")) {
            EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
            EXPECT_TRUE(bytes.ends_with("%%EOF\n")) << bytes.size();
        } else if (std::string_view(name).ends_with(".svg")) {
            EXPECT_TRUE(bytes.ends_with("</svg>\n")) << bytes.size();
        } else {
            EXPECT_EQ(bytes.substr(1, 3), "PNG");
        }
    }
}

// An export leaves a file that may not be written as the shell's ">" would,
// also when a link leads to it, and also for root, which may write anything
// but keeps a file without any write bit.
TEST(WriteFailure, AReadOnlyTargetIsRefusedAndKept) {
    TempDir dir;
    std::string csv = dir.write("data.csv", "a;b\n1;x\n2;y\n");
    std::string log = dir.write("flight.log", veltaro::test::steady_flight_log(50));
    fs::create_directory(dir.path() / "links");
    for (const char* name : {"t.csv", "t.xlsx", "t.png", "t.svg", "t.pdf"}) {
        const std::string target = dir.write(name, "old");
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const fs::path link = dir.path() / "links" / name;
        fs::create_symlink(fs::path("..") / name, link);
        const bool table = std::string_view(name).ends_with(".csv") || std::string_view(name).ends_with(".xlsx");
        for (const std::string& out : {target, link.string()}) {
            SCOPED_TRACE(out);
            veltaro::test::CliRun r =
                table ? run_cli(dir, {"convert", csv, out}) : run_cli(dir, {"plot", log, out});
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_NE(r.err.find(out + ": Permission denied"), std::string::npos) << r.err;
            EXPECT_EQ(read_file(target), "old");
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            EXPECT_TRUE(fs::is_symlink(link));
        }
    }
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(leftovers(dir.path() / "links"), std::vector<std::string>{});
}

// A history that takes no write is still read: listed and loaded, while an
// import or a delete fails saying so and leaves the file as it was. The mode
// bits decide for root too, which the tests may run as.
TEST(WriteFailure, AHistoryThatTakesNoWriteIsReadAndKept) {
    TempDir dir;
    const fs::path home = dir.path() / "home";
    fs::create_directory(home);
    const std::string db = (home / "history.db").string();
    const std::string csv = dir.write("small.csv", table_of(3));
    veltaro::test::CliRun imported = run_cli(dir, {"history", "--db", db, "import", csv});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    const std::string table = nlohmann::json::parse(imported.out).at("table_name");
    const std::string stored = read_file(db);

    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms listable = read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    struct Case {
        const char* what;
        std::optional<std::pair<fs::path, fs::perms>> mode;
        std::optional<std::uint64_t> file_size_limit;  // below the 32 KB of the log's index: a full disk
        const char* reason;
    };
    const Case cases[] = {
        {"file without write bits", std::pair{fs::path(db), read_only}, {}, "Permission denied"},
        {"folder without write bits", std::pair{home, listable}, {}, "Permission denied"},
        {"file-size limit", {}, 16 << 10, "disk I/O error (File too large)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<fs::perms> before;
        if (c.mode) {
            before = fs::status(c.mode->first).permissions();
            fs::permissions(c.mode->first, c.mode->second);
        }
        const CliBounds bounds{.file_size_bytes = c.file_size_limit};
        auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"history", "--db", db});
            return run_cli_bounded(dir, args, bounds);
        };
        BoundedCliRun list = run({"list"});
        EXPECT_EQ(list.exit_code, 0) << list.err;
        EXPECT_NE(list.out.find("small.csv"), std::string::npos) << list.out;
        BoundedCliRun load = run({"load", table});
        EXPECT_EQ(load.exit_code, 0) << load.err;
        EXPECT_NE(load.out.find("\"row_count\":3"), std::string::npos) << load.out;
        const std::string refusal = "Die Historien-Datenbank " + db + " kann nur gelesen werden und bleibt unverändert: " + c.reason;
        for (BoundedCliRun changed : {run({"import", csv}), run({"delete", "1"})}) {
            EXPECT_EQ(changed.exit_code, 1);
            EXPECT_NE(changed.err.find(refusal), std::string::npos) << changed.err;
        }
        EXPECT_EQ(read_file(db), stored);
        if (c.mode) fs::permissions(c.mode->first, *before);
    }
    // Writable again, the history takes imports as before.
    EXPECT_EQ(run_cli(dir, {"history", "--db", db, "import", csv}).exit_code, 0);
}
