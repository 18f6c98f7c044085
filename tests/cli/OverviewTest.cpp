/*
 * Runs the overview subcommand and checks its plain text line by line. The fixture writes a
 * four-row CSV, lines_of cuts stdout into lines, and the tests compare lines by their fixed
 * position, so a line added to or dropped from the report shifts the indices used here. Failures
 * must leave stdout empty and say something on stderr.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/CliRun.h"

using veltaro::test::CliRun;
using veltaro::test::run_cli;

namespace {


// Blank lines are kept as empty strings so that the indices match the report, while the final
// newline adds no entry: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class OverviewCli : public ::testing::Test {
protected:
    veltaro::test::TempDir dir;
    std::string csv;

    void SetUp() override {
        csv = dir.write("flug.csv",
                        "Time_s,Speed,Height,Note\n"
                        "0,1.5,10,a\n"
                        "1,2.5,20,b\n"
                        "2,3.5,30,c\n"
                        "3,4.5,40,d\n");
    }
};

} // namespace

TEST_F(OverviewCli, DefaultsAfterOpeningAFile) {
    CliRun r = run_cli(dir, {"overview", csv});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto l = lines_of(r.out);
    // Guards the fixed indices below, the highest of which is 29.
    ASSERT_GE(l.size(), 30u);
    EXPECT_EQ(l[0], "Datei:\tflug.csv");
    EXPECT_EQ(l[3], "Zeilen:\t4");
    EXPECT_EQ(l[12], "Timeline-Vorschlag:\tTime_s");
    // Speed and Height: Time_s serves as the time line and Note holds text.
    EXPECT_EQ(l[15], "Aktuell ausgewählte Y-Spalten:\t2");
    EXPECT_EQ(l[16], "Aktiver Zeitbereich:\tvoller Bereich");
    EXPECT_EQ(l[18], "Sichtbare Kurven im Diagramm:\t2");
    EXPECT_EQ(l[23], "Speed, Height"); // Time_s is skipped by the defaults
    EXPECT_EQ(l[29], "Time_s");
    EXPECT_EQ(l.back(), "[Index] Zeilennummer");
}

TEST_F(OverviewCli, ChosenAxisColumnsAndZoom) {
    CliRun r = run_cli(dir, {"overview", "--lang", "en", "--y", "Height", "--range", "0.5:2", csv});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto l = lines_of(r.out);
    EXPECT_EQ(l[16], "Active time range:\t0.5 bis 2");
    // The rows at 1 and 2 seconds; the right end of the range is included.
    EXPECT_EQ(l[17], "Rows in active range:\t2");
    EXPECT_EQ(l[23], "Height");

    // The zoom belongs to the drawn axis; the row number as X narrows by positions.
    CliRun idx = run_cli(dir, {"overview", "--x", "[Index] Zeilennummer", "--range", "-1:10", csv});
    ASSERT_EQ(idx.exit_code, 0) << idx.err;
    // The four rows have positions 0 to 3, all inside -1 to 10, so nothing is cut off and the
    // range counts as full.
    EXPECT_EQ(lines_of(idx.out)[16], "Aktiver Zeitbereich:\tvoller Bereich");
}

TEST_F(OverviewCli, FailuresGoToStderr) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Code 1 is for a command line that is complete but names something the data or the disk does
    // not have, or a range that is not numeric; code 2 is for the missing file argument.
    Case cases[] = {
        {{"overview", "--x", "Nope", csv}, 1},
        {{"overview", "--y", "Note", csv}, 1}, // a text column is not in the numeric-only list
        {{"overview", "--range", "a:b", csv}, 1},
        {{"overview", (dir.path() / "missing.csv").string()}, 1},
        {{"overview"}, 2},
    };
    for (auto& c : cases) {
        CliRun r = run_cli(dir, c.args);
        EXPECT_EQ(r.exit_code, c.code) << c.args.back();
        EXPECT_TRUE(r.out.empty()) << c.args.back();
        EXPECT_FALSE(r.err.empty()) << c.args.back();
    }
}
