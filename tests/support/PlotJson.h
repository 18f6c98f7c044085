#pragma once
// `veltaro-cli plot` writing its chart as data, as the CLI tests read it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/CliRun.h"

namespace veltaro::test {

// `veltaro-cli plot ARGS... FILE OUT`, run in `dir`.
inline CliRun run_plot(const TempDir& dir, std::vector<std::string> args, const std::string& file,
                       const std::string& out) {
    args.insert(args.begin(), "plot");
    args.push_back(file);
    args.push_back(out);
    return run_cli(dir, args);
}

// The same run, which must succeed, and the chart it wrote to OUT (a .json),
// discarded when OUT holds no JSON. `run`, when given, receives the run.
inline nlohmann::json plot_json(const TempDir& dir, std::vector<std::string> args, const std::string& file,
                                const std::string& out, CliRun* run = nullptr) {
    CliRun r = run_plot(dir, std::move(args), file, out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    if (run) *run = r;
    return nlohmann::json::parse(read_file(out), nullptr, false);
}

} // namespace veltaro::test
