// Files made to exhaust the readers: each run ends within seconds of processor
// time and 1 GiB of address space, with exit 0 or 1 and a message, never by a
// signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/CliRun.h"
#include "support/SharedStringsWorkbook.h"

using veltaro::test::BoundedCliRun;
using veltaro::test::CliBounds;
using veltaro::test::read_file;
using veltaro::test::run_cli_bounded;
using veltaro::test::TempDir;
namespace fs = std::filesystem;

namespace {

// A file of `size` bytes that takes no room on disk: every byte reads as NUL.
std::string sparse_file(const TempDir& dir, const std::string& name, off_t size) {
    std::string path = (dir.path() / name).string();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
}

// Every line a new time stamp and a new sensor: rows x channels grows with
// the square of the lines.
std::string log_of_new_sensors(std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i)
        text += std::to_string(1000 + i) + ";S" + std::to_string(i) + ";1;1;0;" + std::to_string(i) + "\n";
    return text;
}

// One line of `channels` channels, then as many lines of one value each.
std::string log_of_one_wide_line(std::size_t channels) {
    std::string text = "1000000;4242;";
    for (std::size_t c = 1; c <= channels; ++c) text += std::to_string(c) + ";1;0;" + std::to_string(c) + ";";
    text += "\n";
    for (std::size_t i = 1; i <= channels; ++i) text += std::to_string(1000000 + i) + ";4242;1;1;0;" + std::to_string(i) + "\n";
    return text;
}

std::string make_fifo(const TempDir& dir, const std::string& name) {
    std::string path = (dir.path() / name).string();
    EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
    return path;
}

std::string make_link(const TempDir& dir, const std::string& name, const std::string& to) {
    std::string path = (dir.path() / name).string();
    fs::create_symlink(to, path);
    return path;
}

// Far beyond any case's work even on a machine loaded many times over, and
// still short of the test's own time-out.
constexpr double HANG_SECONDS = 120;

const std::string NOT_A_LOG = "Die Textdatei sieht nicht wie ein unterstütztes Telemetrie-Log aus.";

struct Hostile {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // the input's path
    std::string message;                              // a part of what stderr must say
    // The processor time the read may take. The wall time on a busy machine
    // says little of the work done; it only bounds a hang (HANG_SECONDS).
    double cpu_seconds = 5;
    // The case is bound by work done in our own code, which a sanitized
    // build runs many times slower; there only the other cases run.
    bool release_only = false;
};

} // namespace

TEST(HostileInput, EveryReaderEndsWithAMessageWithinTimeAndMemory) {
    const Hostile cases[] = {
        {"log: a new time stamp and sensor on every line",
         [](const TempDir& d) { return d.write("squares.log", log_of_new_sensors(20000)); },
         "Log-Datei konnte nicht gelesen werden: the log has 20,000 time stamps and 20,000 channels"},
        {"log: one line of 30,000 channels, then 30,000 short lines",
         [](const TempDir& d) { return d.write("wide.log", log_of_one_wide_line(30000)); }, "cells, more than the 50,000,000"},
        {"log: 3 GB of NUL bytes", [](const TempDir& d) { return sparse_file(d, "sparse.log", off_t(3) << 30); }, NOT_A_LOG},
        {"log: a FIFO", [](const TempDir& d) { return make_fifo(d, "pipe.log"); },
         "Log-Datei konnte nicht gelesen werden: Not a regular file (a FIFO)"},
        {"log: a link to /dev/urandom", [](const TempDir& d) { return make_link(d, "random.log", "/dev/urandom"); },
         "Not a regular file (a character device)"},
        {"csv: a FIFO", [](const TempDir& d) { return make_fifo(d, "pipe.csv"); },
         "CSV konnte nicht gelesen werden: Not a regular file (a FIFO)"},
        {"csv: a link to /dev/zero", [](const TempDir& d) { return make_link(d, "zero.csv", "/dev/zero"); },
         "Not a regular file (a character device)"},
        {"csv: a directory", [](const TempDir& d) { fs::create_directory(d.path() / "folder.csv"); return (d.path() / "folder.csv").string(); },
         "Is a directory"},
        {"csv: 100,000 empty names, then 20,000 lines of one value",
         [](const TempDir& d) {
             std::string csv(99'999, ';');
             csv += "\n";
             for (int i = 0; i < 20'000; ++i) csv += "1\n";
             return d.write("wide.csv", csv);
         },
         "Die CSV-Datei hat 20000 Zeilen x 100000 Spalten (2000000000 Zellen); aus einer Datei dieser Größe werden höchstens 50000000 Zellen gelesen.",
         // 50,000,000 missing cells filled before the limit is known to be passed.
         20},
        {"csv: 300 MB of NUL bytes in one field",
         [](const TempDir& d) { return sparse_file(d, "nul.csv", off_t(300) << 20); }, "A field is longer than 1048576 bytes"},
        {"xlsx: a FIFO", [](const TempDir& d) { return make_fifo(d, "pipe.xlsx"); },
         "Excel-Datei konnte nicht gelesen werden: Not a regular file (a FIFO)"},
        {"xls: a FIFO", [](const TempDir& d) { return make_fifo(d, "pipe.xls"); }, "Not a regular file (a FIFO)"},
        {"xlsx: a directory", [](const TempDir& d) { fs::create_directory(d.path() / "book.xlsx"); return (d.path() / "book.xlsx").string(); },
         "Excel-Datei konnte nicht gelesen werden: Is a directory"},
        {"xlsx: more shared strings than a sheet has cells",
         [](const TempDir& d) { return veltaro::test::write_shared_strings_workbook(d, "strings.xlsx", 60'000'000); },
         // About 130 ns for each of the 50 million texts read before the limit.
         "the shared strings table holds more than 50,000,000 texts", 20, true},
    };
    for (const Hostile& c : cases) {
        if (c.release_only && veltaro::test::SANITIZED_BUILD) continue;
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = c.make(dir);
        BoundedCliRun r = run_cli_bounded(dir, {"inspect", path}, CliBounds{.seconds = HANG_SECONDS});
        EXPECT_FALSE(r.timed_out);
        EXPECT_LE(r.cpu_seconds, veltaro::test::SANITIZED_SLOWDOWN * c.cpu_seconds) << r.seconds << " s on the clock";
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Out of memory is a failure like any other: a message and exit 1, from every
// subcommand that reads the file.
TEST(HostileInput, RunningOutOfMemorySaysSo) {
    if (veltaro::test::SANITIZED_BUILD) GTEST_SKIP() << "needs an address-space limit";
    TempDir dir;
    std::string log = "# long\n000000000;4242;0;Rx;\n000000000;4242;1;U;V\n";
    for (int i = 0; i < 1200000; ++i) log += std::to_string(100000 + i * 10) + ";4242;1;1;0;" + std::to_string(i) + "\n";
    std::string path = dir.write("long.log", log);
    const std::vector<std::vector<std::string>> commands = {
        {"inspect", path}, {"overview", path}, {"table", path}, {"convert", path, (dir.path() / "out.csv").string()},
        {"history", "--db", (dir.path() / "h.db").string(), "import", path}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        BoundedCliRun r = run_cli_bounded(dir, args, CliBounds{.address_space_bytes = std::uint64_t(128) << 20});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("not enough memory to "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
}

// Blank lines are no rows: a file that starts with a quarter of a megabyte of
// them reserves its columns for the rows it holds, not for a row per byte
// (here 1,000 columns of 30,000 rows, which once reserved 2.8 GB).
TEST(HostileInput, LeadingBlankLinesReserveForTheRowsThereAre) {
    if (veltaro::test::SANITIZED_BUILD) GTEST_SKIP() << "needs an address-space limit";
    TempDir dir;
    std::string csv(262'000, '\n');
    std::string values;
    for (int c = 0; c < 1000; ++c) {
        csv += (c ? ",c" : "c") + std::to_string(c);
        values += c ? ",1" : "1";
    }
    csv += "\n" + values + "\n";
    for (int i = 1; i < 30'000; ++i) csv += "1\n";
    const std::string path = dir.write("blank_start.csv", csv);
    BoundedCliRun r = run_cli_bounded(dir, {"inspect", "--head", "1", path},
                                      CliBounds{.address_space_bytes = std::uint64_t(2) << 30});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("\"row_count\":30000"), std::string::npos) << r.out.substr(0, 300);
}
