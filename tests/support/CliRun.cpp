/*
 * Starts the command-line program under test and hands back its exit code, stdout and stderr. One
 * way goes through a shell and reads stdout from a pipe; the other forks and execs directly, so
 * that resource limits hit that process alone, and polls it against a deadline. Both reuse fixed
 * file names in the caller's folder, so runs sharing a folder must not overlap.
 */
#include "support/CliRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace veltaro::test {

namespace {
std::string shell_quote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so it closes, adds \' and reopens:
    // it's becomes 'it'\''s'.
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

BoundedCliRun run_cli_bounded(const TempDir& dir, const std::vector<std::string>& args, const CliBounds& bounds) {
    const std::string out_path = (dir.path() / "stdout.txt").string(), err_path = (dir.path() / "stderr.txt").string();
    std::vector<std::string> words{VELTARO_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    // Points into `words`, which must stay unchanged until exec. Built before the fork because
    // allocating in the child is not async-signal-safe.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    BoundedCliRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0) return r;
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        int in = open("/dev/null", O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!SANITIZED_BUILD) {
            rlimit as{bounds.address_space_bytes, bounds.address_space_bytes};
            setrlimit(RLIMIT_AS, &as);
        }
        // Also caps stdout.txt and stderr.txt, which are regular files.
        if (bounds.file_size_bytes) {
            rlimit fsize{*bounds.file_size_bytes, *bounds.file_size_bytes};
            setrlimit(RLIMIT_FSIZE, &fsize);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    const double allowed = SANITIZED_SLOWDOWN * bounds.seconds;
    int status = 0;
    rusage usage{};
    for (;;) {
        // Returns 0 while the child runs. After a kill the loop goes on until the child is reaped,
        // which also fills `usage`.
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r.seconds > allowed && !r.timed_out) {
            r.timed_out = true;
            kill(child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto in_seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    r.cpu_seconds = in_seconds(usage.ru_utime) + in_seconds(usage.ru_stime);
    // A process ended by a signal keeps exit_code at -1; a timeout normally shows as signal 9.
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    return r;
}

} // namespace veltaro::test
