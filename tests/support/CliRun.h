#pragma once
// Runs the built veltaro-cli as a user would and collects what it prints.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/TempDir.h"

namespace veltaro::test {

struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Each argument is passed single-quoted; stderr goes to a file in `dir`.
inline CliRun run_cli(const TempDir& dir, const std::vector<std::string>& args) {
    std::string cmd = std::string("'") + VELTARO_CLI_PATH + "'";
    for (auto& a : args) cmd += " '" + a + "'";
    const std::string err_path = (dir.path() / "stderr.txt").string();
    cmd += " 2>'" + err_path + "'";
    CliRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_file(err_path);
    return r;
}

} // namespace veltaro::test
