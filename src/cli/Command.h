#pragma once
// veltaro-cli subcommands register themselves here; main dispatches by name.
#include <functional>
#include <string>
#include <vector>

namespace veltaro::cli {

// Exit codes: 0 success, 1 a failure of the work (message on stderr), 2 wrong usage.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandRegistrar {
    CommandRegistrar(const char* name, std::string usage, CommandFn fn);
};

// Thrown by a command for wrong usage; main prints the usage line and exits 2.
struct UsageError {
    std::string what;
};

// Runs a subcommand's work and makes every failure exit 1 with one line on
// stderr: a VeltaroError prints the user's message as it is, running out of
// memory prints "not enough memory to ACTIVITY", any other exception
// "cannot ACTIVITY: REASON". `activity` names the work ("read FILE").
// A UsageError passes through to main.
int report_failures(const std::string& activity, const std::function<int()>& work);

} // namespace veltaro::cli
