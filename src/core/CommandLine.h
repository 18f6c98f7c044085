#pragma once
// What `veltaro [FILE]` was asked to do. The window's own options (those of the
// widget toolkit, such as -platform) are removed before the second reading.
#include <string>
#include <vector>

namespace veltaro {

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string file;  // Run: the file to open at start, empty for none
    std::string error; // UsageError: what was wrong, for the terminal
};

// `args` without the program name. --help and --version win over everything
// else before "--", so that they work even next to options only the toolkit
// knows; after "--" every argument is a file name.
CommandLine parse_command_line(const std::vector<std::string>& args);

extern const char* const COMMAND_LINE_USAGE;

} // namespace veltaro
