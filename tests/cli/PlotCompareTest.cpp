/*
 * Draws a second run over the current file with plot --compare and checks how the run is shifted
 * in time, coloured, labelled and refused. The fixture writes both files and asks for the current
 * and the altitude in each chart, of which the run has just the first. Charts are read back as
 * JSON, so offsets and ranges are checked as numbers. An --align belongs to the --compare before
 * it, which is why the order of arguments matters in the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/CliRun.h"
#include "support/PlotJson.h"

using veltaro::test::CliRun;
using veltaro::test::read_file;
using veltaro::test::run_cli;

namespace {

using Json = nlohmann::json;

// The current file: its current rises past 5 three seconds in and falls
// again at five; it also has an altitude.
constexpr const char* TODAY = "Time_s,Current,Höhe\n0,0,10\n1,1,11\n2,2,12\n3,8,13\n4,9,14\n5,1,15\n6,0,16\n";
// The run to compare with: its clock starts at 100 s, the current rises at
// 107 s and falls at 109 s; it has no altitude.
constexpr const char* BENCH = "Time_s,Current\n100,0\n101,0\n102,0\n103,0\n104,0\n105,0\n106,0\n107,7\n108,9\n109,2\n";

class PlotCompare : public ::testing::Test {
protected:
    veltaro::test::TempDir dir;
    std::string today = dir.write("today.csv", TODAY);
    std::string bench = dir.write("bench.csv", BENCH);
    std::string out = (dir.path() / "chart.json").string();

    // The current file's current and altitude drawn, and `args` besides.
    static std::vector<std::string> drawing_both(std::vector<std::string> args) {
        // The columns go in front, so the caller's --compare and --align pairs keep their order.
        args.insert(args.begin(), {"--y", "Current", "--y", "Höhe"});
        return args;
    }
    CliRun plot(std::vector<std::string> args) { return veltaro::test::run_plot(dir, drawing_both(std::move(args)), today, out); }
    Json chart(std::vector<std::string> args) { return veltaro::test::plot_json(dir, drawing_both(std::move(args)), today, out); }
};

} // namespace

TEST_F(PlotCompare, EachAlignmentGivesTheRunsOffsetAndMovesItsCurve) {
    // offset is what is added to the run's time since its own first row. At -4, the bench row of
    // 107 s is 7 s into the run and lands at 3 s of the current file.
    struct Case {
        std::string align;
        double offset;
        Json alignment;
    } cases[] = {
        {"start", 0.0, {{"mode", "start"}}},
        {"offset:2.5", 2.5, {{"mode", "offset"}, {"offset_seconds", 2.5}}},
        // The run's rise (7 s into it) lands on the current file's (3 s in).
        {"trigger:[Current] > 5", -4.0, {{"mode", "trigger"}, {"trigger", "[Current] > 5"}, {"edge", "rising"}}},
        // The falls: 5 s into the current file, 9 s into the run.
        {"trigger-falling:[Current] > 5", -4.0,
         {{"mode", "trigger"}, {"trigger", "[Current] > 5"}, {"edge", "falling"}}},
    };
    for (const Case& c : cases) {
        Json j = chart({"--compare", bench, "--align", c.align});
        // A failed plot gives a discarded value; indexing into it would hide the real failure, so
        // the test stops here.
        ASSERT_FALSE(j.is_discarded()) << c.align;
        ASSERT_EQ(j["runs"].size(), 1u) << c.align;
        const Json& run = j["runs"][0];
        EXPECT_EQ(run["alignment"], c.alignment) << c.align;
        EXPECT_DOUBLE_EQ(run["offset_seconds"].get<double>(), c.offset) << c.align;
        // Home shows both files whole: the run's 9 s from its offset on.
        const Json& x = j["panes"][0]["x_range"];
        // With offset 2.5 the range is 0 to 11.5; with -4 the run covers -4 to 5, and the range is
        // -4 to 6 because the current file lasts longer.
        EXPECT_NEAR(x[0].get<double>(), std::min(0.0, c.offset), 1e-9) << c.align;
        EXPECT_NEAR(x[1].get<double>(), std::max(6.0, c.offset + 9.0), 1e-9) << c.align;
    }
}

TEST_F(PlotCompare, ARunDrawsTheSameChannelsInTheSameColourWithItsOwnDashAndNamesWhatItLacks) {
    // The same file twice: the trigger belongs to the first run, and the second has no --align.
    // The repeated name gets "(2)" so that the legends differ.
    CliRun r = plot({"--compare", bench, "--align", "trigger:[Current] > 5", "--compare", bench});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The notice is in German because no --lang was given. A lacking channel is no failure, as the
    // exit code above shows.
    EXPECT_NE(r.err.find("In bench.csv fehlt: Höhe"), std::string::npos) << r.err;
    Json j = Json::parse(read_file(out));
    ASSERT_EQ(j["runs"].size(), 2u);
    EXPECT_EQ(j["runs"][0]["label"], "bench.csv");
    EXPECT_EQ(j["runs"][1]["label"], "bench.csv (2)");
    EXPECT_EQ(j["runs"][0]["lacking"], Json::array({"Höhe"}));
    // Without --align of its own the second run starts with the current file.
    EXPECT_EQ(j["runs"][1]["alignment"], (Json{{"mode", "start"}}));
    // Each channel is followed by its runs. Höhe stands alone at the end because both runs lack
    // it, which makes four curves instead of six.
    const Json& curves = j["panes"][0]["curves"];
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_EQ(curves[0]["column"], "Current");
    EXPECT_FALSE(curves[0].contains("run"));
    EXPECT_EQ(curves[1]["run"], "bench.csv");
    // The minus is the typographic sign U+2212, not a hyphen.
    EXPECT_EQ(curves[1]["legend"], "bench.csv: Current (\u22124 s)");
    EXPECT_EQ(curves[1]["dash"], "dash");
    EXPECT_EQ(curves[2]["legend"], "bench.csv (2): Current (+0 s)");
    EXPECT_EQ(curves[2]["dash"], "dot");
    for (int k : {1, 2}) {
        EXPECT_EQ(curves[k]["colour"], curves[0]["colour"]);
        // The run's own ten rows; the current file has seven.
        EXPECT_EQ(curves[k]["points"], 10);
    }
    EXPECT_EQ(curves[3]["column"], "Höhe");
}

TEST_F(PlotCompare, WithoutARunTheChartIsAsBefore) {
    Json j = chart({});
    EXPECT_FALSE(j.contains("runs"));
    // The four keys are column, axis, colour and points; run, legend and dash must not appear when
    // nothing is compared.
    for (const Json& c : j["panes"][0]["curves"]) EXPECT_EQ(c.size(), 4u) << c.dump();
}

TEST_F(PlotCompare, ClocksAlignDateTimeFilesAndEverythingElseSaysWhyNot) {
    std::string noon = dir.write("noon.csv", "Zeit,Current\n2026-05-01 12:00:00,1\n2026-05-01 12:00:01,2\n2026-05-01 12:00:02,3\n");
    std::string later = dir.write("later.csv", "Zeit,Current\n2026-05-01 12:00:01,1\n2026-05-01 12:00:03,2\n");
    // Called directly, since the fixture's plot would ask for Höhe, which neither of these files
    // has.
    CliRun clock = run_cli(dir, {"plot", "--x", "Zeit", "--y", "Current", "--compare", later, noon, out});
    ASSERT_EQ(clock.exit_code, 0) << clock.err;
    Json j = Json::parse(read_file(out));
    // Overlapping clocks are the default alignment.
    EXPECT_EQ(j["runs"][0]["alignment"], (Json{{"mode", "clock"}}));
    // The run's first stamp is 12:00:01 and the current file's is 12:00:00.
    EXPECT_DOUBLE_EQ(j["runs"][0]["offset_seconds"].get<double>(), 1.0);

    // Code 1 is for requests that are well formed but do not suit the files, 2 for arguments that
    // cannot be understood. Current peaks at 9, so a trigger at 50 finds no edge; [Höhe] is known
    // to the current file but not to the run.
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string message;
    } cases[] = {
        {{"--compare", bench, "--align", "trigger:[Current] > 50"}, 1,
         "Der Auslöser „[Current] > 50“ wird in der aktuellen Datei nie wahr: keine steigende Flanke"},
        {{"--compare", bench, "--align", "trigger:[Höhe] > 12"}, 1, "Unbekannte Spalte [Höhe]"},
        {{"--compare", bench, "--align", "clock"}, 1, "lässt sich nicht nach Uhrzeit ausrichten"},
        {{"--compare", bench, "--align", "offset:soon"}, 2, "offset:SECONDS"},
        {{"--compare", bench, "--align", "sideways"}, 2, "--align sideways"},
        {{"--compare", bench, "--align", "start", "--align", "clock"}, 2, "twice"},
        {{"--compare", (dir.path() / "missing.csv").string()}, 1, "missing.csv"},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so that a chart from an earlier one cannot be taken for this
        // one's; removing a file that is not there is no error.
        std::filesystem::remove(out);
        CliRun r = plot(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing written on failure: " << c.message;
    }
}
