/*
 * Runs the inspect subcommand on small files and checks its exit code, its two output streams and
 * its JSON. A test writes its input into a TempDir of its own, hands the path to run_cli and reads
 * the CliRun that comes back. Exit code 0 is asserted before stdout is parsed, so a failing run
 * ends the test before the parser sees its output. Failures are explained on stderr, with exit
 * code 1 for a file that cannot be read and 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/CliRun.h"

using veltaro::test::CliRun;
using veltaro::test::run_cli;
using veltaro::test::TempDir;

namespace {


} // namespace

TEST(Inspect, PrintsMetaColumnsAndTheFirstRows) {
    TempDir dir;
    std::string path = dir.write("werte.csv", "Zeit;Wert;Name\n12:00;1,5;a\n12:01;2,25;\n12:02;1234567,0;c\n");
    CliRun r = run_cli(dir, {"inspect", "--head", "2", path});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["meta"]["format"], "CSV");
    EXPECT_EQ(j["meta"]["encoding"], "utf-8-sig");
    EXPECT_EQ(j["meta"]["separator"], ";");
    EXPECT_EQ(j["meta"]["sheet_name"], "-");
    // The count covers the whole file, not the two rows that --head lets through.
    EXPECT_EQ(j["row_count"], 3);
    EXPECT_EQ(j["columns"], nlohmann::json::parse(R"([{"name":"Zeit","kind":"text"},{"name":"Wert","kind":"float"},
                                                     {"name":"Name","kind":"text"}])"));
    EXPECT_EQ(j["row_labels"], nlohmann::json::parse("[0,1]"));
    // Cells arrive as text with a decimal point whatever the file used, so 1,5 becomes "1.5"; the
    // empty Name in the second row becomes null, not "".
    EXPECT_EQ(j["cells"], nlohmann::json::parse(R"([["12:00","1.5","a"],["12:01","2.25",null]])"));

    CliRun all = run_cli(dir, {"inspect", "--head", "all", path});
    ASSERT_EQ(all.exit_code, 0);
    auto cells = nlohmann::json::parse(all.out)["cells"];
    ASSERT_EQ(cells.size(), 3u);
    // Floats are shown with six significant digits: 1234567,0 is rounded to 1.23457e+06.
    EXPECT_EQ(cells[2][1], "1.23457e+06");
}

TEST(Inspect, DefaultsToTenRows) {
    TempDir dir;
    std::string csv = "n\n";
    for (int i = 0; i < 25; ++i) csv += std::to_string(i) + "\n";
    CliRun r = run_cli(dir, {"inspect", dir.write("n.csv", csv)});
    ASSERT_EQ(r.exit_code, 0);
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["row_count"], 25);
    // 25 rows are counted but only ten labels come back, the limit that holds without --head.
    EXPECT_EQ(j["row_labels"].size(), 10u);
}

TEST(Inspect, ReaderFailureGoesToStderrInTheChosenLanguage) {
    TempDir dir;
    CliRun empty = run_cli(dir, {"inspect", dir.write("empty.csv", "")});
    EXPECT_EQ(empty.exit_code, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "CSV konnte nicht gelesen werden: No columns to parse from file\n");

    // The content would parse as a table; it is the .tsv ending that is turned down.
    CliRun de = run_cli(dir, {"inspect", dir.write("data.tsv", "a\tb\n")});
    EXPECT_EQ(de.exit_code, 1);
    EXPECT_EQ(de.out, "");
    EXPECT_NE(de.err.find("Dateiformat"), std::string::npos) << de.err;
    CliRun en = run_cli(dir, {"inspect", "--lang", "en", dir.write("data.tsv", "a\tb\n")});
    EXPECT_EQ(en.err, "This file format is not supported yet. Please use CSV, Excel or the supported telemetry log.\n");
}

TEST(Inspect, WrongUsageExitsTwo) {
    TempDir dir;
    std::string path = dir.write("a.csv", "a\n1\n");
    // In turn: no file, --head without a value, a value that is no number, an unknown language,
    // two files, an unknown option.
    const std::vector<std::vector<std::string>> wrong = {
        {"inspect"}, {"inspect", "--head"}, {"inspect", "--head", "x", path}, {"inspect", "--lang", "fr", path},
        {"inspect", path, path}, {"inspect", "--bogus", path},
    };
    for (const auto& args : wrong) {
        CliRun r = run_cli(dir, args);
        EXPECT_EQ(r.exit_code, 2) << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: veltaro-cli inspect"), std::string::npos) << r.err;
    }
}

TEST(Inspect, LogMetaKeepsListsAndCountsTyped) {
    TempDir dir;
    std::string log = "# Flug 7\n";
    for (int i = 0; i < 8; ++i) log += "# c\n";
    // Two definition lines at time zero (the device and its one channel), then one value line and
    // one event line, which give the counts of 2 and 1 below.
    log += "000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n"
           "000000100;4200434692;1;1;2;509\n000000200;0000000000;1;0;0;Start\n";
    CliRun r = run_cli(dir, {"inspect", dir.write("flug.log", log)});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["meta"]["format"], "JETI LOG");
    EXPECT_EQ(j["meta"]["log_title"], "Flug 7");
    // Lists and counts must stay JSON arrays and numbers; a count written as the text "2" would
    // not compare equal.
    EXPECT_EQ(j["meta"]["log_devices"], nlohmann::json::parse(R"(["Rx"])"));
    EXPECT_EQ(j["meta"]["log_definition_count"], 2);
    EXPECT_EQ(j["meta"]["log_event_count"], 1);
    EXPECT_EQ(j["timeline"]["preselected"], "Time_from_start_s");
    EXPECT_EQ(j["y_defaults"], nlohmann::json::parse(R"j(["Rx | U Rx (V)"])j"));
}
