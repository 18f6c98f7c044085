// --range as every command that shows the chart's zoom reads it: the same
// refusals everywhere, and a single point widened as the chart widens one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CliRun.h"

using veltaro::test::CliRun;
using veltaro::test::read_file;
using veltaro::test::run_cli;

namespace {

class RangeOption : public ::testing::Test {
protected:
    veltaro::test::TempDir dir;
    std::string csv = dir.write("flug.csv", "Time_s,Speed\n0,1.5\n1,2.5\n2,3.5\n3,4.5\n");
    std::string stamped = dir.write("uhr.csv", "timestamp,v\n2024-05-01 12:00:00,1\n2024-05-01 12:30:00,2\n"
                                               "2024-05-01 13:00:00,3\n");

    // The command's arguments before FILE; plot writes a picture after it.
    CliRun run(const std::string& command, std::vector<std::string> options, const std::string& file) {
        std::vector<std::string> args{command};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file);
        if (command == "plot") args.push_back((dir.path() / "bild.svg").string());
        return run_cli(dir, args);
    }
};

const char* const COMMANDS[] = {"plot", "overview", "table"};

} // namespace

TEST_F(RangeOption, LimitsThatAreNotFiniteOrRunBackwardsAreRefusedByEveryCommand) {
    struct Case {
        const char* range;
        const char* message;
    };
    const Case cases[] = {
        {"nan:2", "--range nan:2: LEFT and RIGHT must be finite numbers"},
        {"0:inf", "--range 0:inf: LEFT and RIGHT must be finite numbers"},
        {"-inf:NaN", "--range -inf:NaN: LEFT and RIGHT must be finite numbers"},
        {"3:1", "--range 3:1: LEFT must not lie beyond RIGHT"},
    };
    for (const char* command : COMMANDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.range);
            CliRun r = run(command, {"--range", c.range}, csv);
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bild.svg"));
}

TEST_F(RangeOption, APointIsWidenedAsTheChartWidensOne) {
    CliRun overview = run("overview", {"--range", "2:2"}, csv);
    ASSERT_EQ(overview.exit_code, 0) << overview.err;
    EXPECT_NE(overview.out.find("Aktiver Zeitbereich:\t1.5 bis 2.5\n"), std::string::npos) << overview.out;
    CliRun table = run("table", {"--range", "2:2"}, csv);
    ASSERT_EQ(table.exit_code, 0) << table.err;
    EXPECT_NE(table.out.find("Bereich: 1.5 bis 2.5 | 1 Zeilen im Bereich"), std::string::npos) << table.out;

    // On a date-time axis a point is widened by an hour each way: the picture
    // shows the clock around it, not the start of 1970.
    CliRun plot = run("plot", {"--x", "timestamp", "--range", "2024-05-01 12:30:00:2024-05-01 12:30:00"}, stamped);
    ASSERT_EQ(plot.exit_code, 0) << plot.err;
    const std::string svg = read_file((dir.path() / "bild.svg").string());
    EXPECT_NE(svg.find(">2024-05-01<"), std::string::npos);
    EXPECT_NE(svg.find(">11:30<"), std::string::npos);
    EXPECT_NE(svg.find(">12:30<"), std::string::npos);
    EXPECT_EQ(svg.find("1970"), std::string::npos);
}
