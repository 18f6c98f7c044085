/*
 * Saves the view of a plot as a layout file and checks that it can be shown, applied to another
 * file and overruled by the command line. The fixture holds two flights, the second without the
 * altitude channel, so that a layout made from the first asks for something the second lacks.
 * Plots are written as JSON, which lets the tests compare panes, curves and alignments as data.
 * Hand-written layouts cover per-run alignments, an unknown X axis and a file with a wrong type in
 * it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/CliRun.h"
#include "support/PlotJson.h"

using veltaro::test::CliRun;
using veltaro::test::run_cli;

namespace {

using Json = nlohmann::json;

constexpr const char* TODAY = "Time_s;U;I;Höhe\n0;12;1;10\n1;12;2;11\n2;11;3;12\n3;11;4;13\n";
// The next flight: no altitude.
constexpr const char* NEXT = "Time_s;U;I\n0;12;5\n1;11;6\n2;10;7\n";

class LayoutCli : public ::testing::Test {
protected:
    veltaro::test::TempDir dir;
    std::string today = dir.write("heute.csv", TODAY);
    std::string next = dir.write("morgen.csv", NEXT);
    std::string layout = (dir.path() / "ansicht.json").string();
    // Each plot overwrites this one chart file; the tests work on the parsed value that plot
    // returns, so an earlier chart stays usable.
    std::string chart = (dir.path() / "chart.json").string();

    // plot ... FILE chart.json, and the chart as data.
    Json plot(std::vector<std::string> args, const std::string& file, CliRun* run = nullptr) {
        // Callers that also want stderr or the exit code pass `run`, which the helper fills.
        return veltaro::test::plot_json(dir, std::move(args), file, chart, run);
    }
    // Gives a pane's curves in the order of the chart, each as column and axis in one string, such
    // as "P/right", so that one comparison covers names, sides and order.
    std::vector<std::string> curves(const Json& j, std::size_t pane) {
        std::vector<std::string> out;
        for (const Json& c : j["panes"][pane]["curves"]) out.push_back(c["column"].get<std::string>() + "/" + c["axis"].get<std::string>());
        return out;
    }
};

} // namespace

TEST_F(LayoutCli, APlotsLayoutIsSavedShownAndAppliedToTheNextFile) {
    // P exists in no file: --channel defines it, and --pane and --right may name it like a column.
    // The layout keeps its expression, not its values, so the next file can compute its own.
    plot({"--pane", "U,P", "--pane", "Höhe", "--right", "P", "--channel", "P=[U] * [I]", "--save-layout", layout}, today);
    CliRun shown = run_cli(dir, {"layout", "show", layout});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const Json held = Json::parse(shown.out)["layout"];
    EXPECT_EQ(held["x"], "Time_s");
    EXPECT_EQ(held["panes"], Json::parse(R"([{"curves": [{"channel": "U", "axis": "left"}, {"channel": "P", "axis": "right"}]},
                                             {"curves": [{"channel": "Höhe", "axis": "left"}]}])"));
    EXPECT_EQ(held["channels"], Json::parse(R"([{"name": "P", "expression": "[U] * [I]"}])"));

    CliRun against = run_cli(dir, {"layout", "show", layout, next});
    ASSERT_EQ(against.exit_code, 0) << against.err;
    EXPECT_EQ(Json::parse(against.out)["lacking"], Json::parse(R"({"file": ")" + next + R"(", "x": null, "channels": ["Höhe"]})"));

    // The next flight in the same view: its channel computed, the altitude said to be lacking.
    CliRun run;
    Json j = plot({"--layout", layout}, next, &run);
    // Two panes were saved, but the second held Höhe alone and drops out with it.
    EXPECT_EQ(j["panes"].size(), 1u);
    EXPECT_EQ(curves(j, 0), (std::vector<std::string>{"U/left", "P/right"}));
    // Position 0 means that stderr must begin with this notice; the exit code is not affected by a
    // lacking channel.
    EXPECT_EQ(run.err.find("veltaro-cli: " + next + " lacks what the view " + layout + " shows: \"Höhe\"\n"), 0u) << run.err;

    // The overview and the table take the same view.
    CliRun overview = run_cli(dir, {"overview", "--layout", layout, next});
    ASSERT_EQ(overview.exit_code, 0) << overview.err;
    EXPECT_NE(overview.out.find("U, P"), std::string::npos) << overview.out;
    CliRun table = run_cli(dir, {"table", "--layout", layout, next});
    ASSERT_EQ(table.exit_code, 0) << table.err;
    // The computed channel comes after the file's own columns, behind the row number.
    EXPECT_EQ(Json::parse(table.out)["columns"], Json::parse(R"(["#", "Time_s", "U", "I", "P"])"));
    // What the command line says comes first.
    Json chosen = plot({"--layout", layout, "--y", "I"}, next);
    // --y replaces the layout's panes altogether: U and P are gone, not joined by I.
    EXPECT_EQ(curves(chosen, 0), (std::vector<std::string>{"I/left"}));
}

TEST_F(LayoutCli, AlignmentAndAnXAxisTheFileLacks) {
    plot({"--x", "[Index] Zeilennummer", "--compare", next, "--align", "offset:2", "--save-layout", layout}, today);
    const Json held = Json::parse(run_cli(dir, {"layout", "show", layout}).out)["layout"];
    EXPECT_EQ(held["alignment"], Json::parse(R"({"mode": "offset", "offset_seconds": 2.0})"));
    // The run is stored under its file name without the folder, which is how a later plot finds
    // its entry.
    EXPECT_EQ(held["runs"], Json::parse(R"([{"run": "morgen.csv", "alignment": {"mode": "offset", "offset_seconds": 2.0}}])"));
    EXPECT_EQ(held["x"], "[Index] Zeilennummer");
    // A run of that name is laid by its own entry where --align says nothing, others as the default.
    const std::string runs_only = dir.write(
        "runs.json", R"({"veltaro_layout": 1, "runs": [{"run": "morgen.csv", "alignment": {"mode": "offset", "offset_seconds": 1.5}}]})");
    // morgen.csv has an entry in the layout and gets its 1.5 s; heute.csv has none and falls back
    // to the start alignment.
    Json laid = plot({"--layout", runs_only, "--compare", next, "--compare", today}, today);
    ASSERT_EQ(laid["runs"].size(), 2u);
    EXPECT_EQ(laid["runs"][0]["alignment"], Json::parse(R"({"mode": "offset", "offset_seconds": 1.5})"));
    EXPECT_EQ(laid["runs"][1]["alignment"], Json::parse(R"({"mode": "start"})"));
    // The same layout and run as before, but --align on the command line outranks the stored 1.5
    // s.
    Json asked = plot({"--layout", runs_only, "--compare", next, "--align", "start"}, today);
    EXPECT_EQ(asked["runs"][0]["alignment"], Json::parse(R"({"mode": "start"})"));

    // The curve names no axis and is expected on the left. Uhrzeit is no column of the file, so
    // the plot goes on with another X axis and says what was lacking.
    const std::string other = dir.write("view.json", R"({"veltaro_layout": 1, "x": "Uhrzeit", "panes": [{"curves": [{"channel": "I"}]}]})");
    CliRun run;
    Json j = plot({"--layout", other}, next, &run);
    EXPECT_EQ(curves(j, 0), (std::vector<std::string>{"I/left"}));
    EXPECT_EQ(run.err.find("veltaro-cli: " + next + " lacks what the view " + other + " shows: X axis \"Uhrzeit\"\n"), 0u)
        << run.err;
}

TEST_F(LayoutCli, ABadLayoutFailsWithItsReason) {
    // Well-formed JSON with a string where the panes should be a list, so the failure comes from
    // checking the content, and the message must name both the file and the key.
    const std::string bad = dir.write("bad.json", R"({"veltaro_layout": 1, "panes": "U"})");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"layout", "show", bad}, {"overview", "--lang", "en", "--layout", bad, next}, {"table", "--layout", bad, next}}) {
        CliRun r = run_cli(dir, args);
        EXPECT_EQ(r.exit_code, 1) << args[0];
        EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("panes"), std::string::npos) << r.err;
    }
    // An incomplete command is a usage error and exits with 2, unlike the unreadable layout above,
    // which exits with 1.
    EXPECT_EQ(run_cli(dir, {"layout"}).exit_code, 2);
    EXPECT_EQ(run_cli(dir, {"layout", "show"}).exit_code, 2);
}
