/*
 * Checks how parse_command_line turns raw arguments into an action, a file name and an error text,
 * using one table of requests and two exact error messages.
 */
#include <gtest/gtest.h>

#include "core/CommandLine.h"

using namespace veltaro;
using Action = CommandLine::Action;

TEST(CommandLine, ReadsTheRequest) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string file;
    };
    // Help and version win over unknown options beside them. After "--" an argument is a file even
    // if it looks like an option, and a lone "-" is a file too. A usage error leaves the file
    // empty although one was named.
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"data.csv"}, Action::Run, "data.csv"},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        // Options of the toolkit are still in the raw arguments; help wins anyway.
        {{"-platform", "offscreen", "--help"}, Action::Help, ""},
        {{"a.csv", "--version", "--bogus"}, Action::Version, ""},
        {{"--", "--help"}, Action::Run, "--help"},
        {{"-"}, Action::Run, "-"},
        {{"--bogus", "a.csv"}, Action::UsageError, ""},
        {{"a.csv", "b.csv"}, Action::UsageError, ""},
    };
    for (const Case& c : cases) {
        CommandLine got = parse_command_line(c.args);
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        EXPECT_EQ(got.action, c.action) << shown;
        EXPECT_EQ(got.file, c.file) << shown;
        // The error text is filled exactly when the action is UsageError.
        EXPECT_EQ(got.error.empty(), c.action != Action::UsageError) << shown;
    }
}

TEST(CommandLine, UsageErrorNamesTheProblem) {
    // With several unknown options, the first one is named.
    EXPECT_EQ(parse_command_line({"--bogus", "-x"}).error, "unknown option: --bogus");
    EXPECT_EQ(parse_command_line({"a.csv", "b.csv"}).error, "only one FILE can be opened");
}
