/*
 * Runs the convert command of veltaro-cli on small files in a temporary folder and checks exit
 * code, both output streams and the written file. The cli helper splits one argument string into
 * words and hands them to run_cli. Expected exit codes are 2 for wrong usage, 1 for a failed read
 * or write, and 0 for success.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "core/i18n/Translator.h"
#include "support/CliRun.h"

using veltaro::Translator;
using veltaro::test::read_file;
using veltaro::test::CliRun;
using veltaro::test::run_cli;
using veltaro::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs veltaro-cli with blank-separated arguments (paths of a TempDir hold no blanks).
CliRun cli(const TempDir& dir, const std::string& args) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < args.size()) {
        std::size_t end = args.find(' ', start);
        if (end == std::string::npos) end = args.size();
        // An empty word, as two blanks in a row would give, is dropped.
        if (end > start) words.push_back(args.substr(start, end - start));
        start = end + 1;
    }
    return run_cli(dir, words);
}

} // namespace

TEST(Convert, WrongUsageExitsWithTwo) {
    TempDir dir;
    for (const char* args : {"convert", "convert only-one.csv", "convert a.csv b.csv c.csv", "convert --lang", "convert --lang xx a.csv b.csv",
                             "convert --bogus a.csv b.csv"}) {
        CliRun r = cli(dir, args);
        EXPECT_EQ(r.exit_code, 2) << args;
        EXPECT_NE(r.err.find("usage: veltaro-cli convert"), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(Convert, ReadFailureGoesToStderrInTheChosenLanguage) {
    TempDir dir;
    // The content would be valid as CSV; the .dat ending is what gets the file refused.
    std::string in = dir.write("data.dat", "a;b\n1;2\n");
    std::string out = (dir.path() / "out.csv").string();
    CliRun r = cli(dir, "convert --lang en " + in + " " + out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, Translator("en").tr("err_unsupported_format") + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(out));
}

TEST(Convert, WritesTheWholeTableInTheFormOfTheOutputName) {
    TempDir dir;
    std::string in = dir.write("data.csv", "a;b\n1;x\n2;y\n3;z\n");
    std::string csv = (dir.path() / "out.txt").string(), xlsx = (dir.path() / "out.XLSX").string();
    CliRun r = cli(dir, "convert " + in + " " + csv);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, csv + ": 3 rows, 2 columns\n");
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows: joined up, \xBF would swallow the "a" of the heading.
    EXPECT_EQ(read_file(csv), "\xEF\xBB\xBF" "a;b\r\n1;x\r\n2;y\r\n3;z\r\n");

    r = cli(dir, "convert " + in + " " + xlsx);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // An .xlsx file is a ZIP archive, and those begin with "PK". The upper-case ending checks that
    // the case of the name does not matter.
    EXPECT_EQ(read_file(xlsx).substr(0, 2), "PK");
}

TEST(Convert, WriteFailureExitsWithOne) {
    TempDir dir;
    std::string in = dir.write("data.csv", "a;b\n1;x\n");
    std::string out = (dir.path() / "missing-folder" / "out.csv").string();
    CliRun r = cli(dir, "convert --lang en " + in + " " + out);
    EXPECT_EQ(r.exit_code, 1);
    // rfind with position 0 can match at the start alone, so this is a prefix test; the reason
    // after the path is left open.
    EXPECT_EQ(r.err.rfind("Export failed: " + out + ": ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
}
