#pragma once
// Runs the built veltaro-cli as a user would, and collects what it printed.
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace veltaro::test {

struct CliRun {
    int exit_code = -1;
    std::string out, err;
};

// Each argument is passed single-quoted; stderr is collected through a file in `dir`.
CliRun run_cli(const TempDir& dir, const std::vector<std::string>& args);

} // namespace veltaro::test
