#include "support/CliRun.h"

#include <cstdio>
#include <sys/wait.h>

namespace veltaro::test {

namespace {
std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
} // namespace

CliRun run_cli(const TempDir& dir, const std::vector<std::string>& args) {
    std::string err_path = (dir.path() / "stderr.txt").string();
    std::string cmd = shell_quote(VELTARO_CLI_PATH);
    for (auto& a : args) cmd += " " + shell_quote(a);
    cmd += " 2>" + shell_quote(err_path);
    CliRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_file(err_path);
    return r;
}

} // namespace veltaro::test
