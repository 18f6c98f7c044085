/*
 * Runs the command line program on a small CSV file with channels, columns computed from an
 * expression given as "name=expression". The tests check the values in JSON and CSV output, the
 * use of a channel in table, overview and plot, and the errors for invalid definitions. The
 * fixture writes a new input file for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/i18n/Translator.h"
#include "support/CliRun.h"

using veltaro::test::CliRun;
using veltaro::test::read_file;
using veltaro::test::run_cli;

namespace {

class ChannelCli : public ::testing::Test {
protected:
    veltaro::test::TempDir dir;
    std::string csv;

    // A time line that restarts after the fourth row, and a gap in U.
    void SetUp() override {
        csv = dir.write("flug.csv", "Time_s;U Bat;Strom [A]\n0;10;1\n1;12;2\n2;;3\n4;16;4\n0;2;5\n");
    }
    // Puts the input file last. Commands that also take an output path after it, convert and plot,
    // call run_cli directly.
    CliRun cli(std::vector<std::string> args) {
        args.push_back(csv);
        return run_cli(dir, args);
    }
};

// The column name "Strom [A]" has brackets of its own, so this also covers nested brackets in a
// reference.
const char* const POWER = "P=[U Bat] * [Strom [A]]";
// Refers to the channel P, not to a file column, so it is passed together with POWER.
const char* const ENERGY = "E=integral([P])";

} // namespace

TEST_F(ChannelCli, InspectAndConvertCarryTheChannelsAfterTheColumns) {
    // All rows are asked for because the gap and the restart lie in the third and fifth.
    CliRun r = cli({"inspect", "--head", "all", "--channel", POWER, "--channel", ENERGY});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["columns"].size(), 5u);
    EXPECT_EQ(j["columns"][3], nlohmann::json({{"name", "P"}, {"kind", "float"}}));
    EXPECT_EQ(j["columns"][4]["name"], "E");
    // P is U times current: 10*1, 12*2, the gap, 16*4, 2*5. E adds trapezoids over time: (10+24)/2
    // * 1 s = 17. The step from the gap to 4 s adds nothing, nor does the jump back from 4 s to 0
    // s, so it stays at 17.
    const nlohmann::json p = {"10", "24", nullptr, "64", "10"}, e = {"0", "17", nullptr, "17", "17"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(j["cells"][i][3], p[i]) << i;
        EXPECT_EQ(j["cells"][i][4], e[i]) << "the gap and the restart are not bridged, row " << i;
    }

    const std::string out = (dir.path() / "out.csv").string();
    r = run_cli(dir, {"convert", "--channel", POWER, csv, out});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, out + ": 5 rows, 4 columns\n");
    // The gap in U leaves P empty as well, not zero; lines end in CR LF.
    EXPECT_NE(read_file(out).find("Time_s;U Bat;Strom [A];P\r\n0;10.0;1;10.0\r\n1;12.0;2;24.0\r\n2;;3;\r\n"), std::string::npos) << read_file(out);
}

TEST_F(ChannelCli, OverviewTableAndPlotShowAChannelLikeAnyColumn) {
    CliRun r = cli({"table", "--scope", "plot", "--y", "P", "--channel", POWER});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // Only P is requested, yet the row number and the time column come with it.
    EXPECT_EQ(j["columns"], nlohmann::json({"#", "Time_s", "P"}));

    r = cli({"overview", "--lang", "en", "--y", "P", "--channel", POWER});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("P"), std::string::npos) << r.out;

    const std::string png = (dir.path() / "p.png").string();
    r = run_cli(dir, {"plot", "--y", "P", "--channel", POWER, csv, png});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(ChannelCli, AnInvalidChannelExitsWithTheDialogsMessage) {
    const veltaro::Translator en("en");
    struct Case {
        std::string channel, message;
    };
    // Positions count from 1 within the expression after "Q=": "1 +" has three characters, so its
    // missing operand is reported at 4. The third case has no "=" and therefore no name.
    const Case cases[] = {
        {"Q=[U bat] * 2", "Unknown column [U bat] at position 1; similar names: [U Bat], [Time_s], [Strom [A]]"},
        {"Q=1 +", "Syntax error at position 4: the expression ends too early"},
        {"[U Bat] * 2", "Enter a name"},
        {"U Bat=1", "The name “U Bat” is taken"},
        {"Q=avg([U Bat])", "avg takes 2 argument(s), not 1 (position 1)"},
    };
    // Every command runs every case, 25 runs in all, so the message must not depend on the
    // command.
    for (const std::string command : {"inspect", "overview", "table", "convert", "plot"}) {
        for (const Case& c : cases) {
            std::vector<std::string> args = {command, "--lang", "en", "--channel", c.channel, csv};
            if (command == "convert" || command == "plot")
                args.push_back((dir.path() / (command == "plot" ? "x.png" : "x.csv")).string());
            CliRun r = run_cli(dir, args);
            EXPECT_EQ(r.exit_code, 1) << command << " " << c.channel;
            EXPECT_EQ(r.err, c.message + "\n") << command << " " << c.channel;
            EXPECT_EQ(r.out, "") << command;
        }
    }
    // Checked after all runs: a rejected channel must leave no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}
