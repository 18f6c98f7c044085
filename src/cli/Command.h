#pragma once
// veltaro-cli subcommands register themselves here; main dispatches by name.
#include <functional>
#include <string>
#include <vector>

namespace veltaro::cli {

// Exit codes: 0 success, 1 a failure of the work (message on stderr), 2 wrong usage.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* usage, CommandFn fn);
};

// Thrown by a command for wrong usage; main prints the usage line and exits 2.
struct UsageError {
    std::string what;
};

} // namespace veltaro::cli
