#pragma once
// Runs the built veltaro-cli as a user would, and collects what it printed.
#include <cstdint>
#include <optional>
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

// AddressSanitizer and ThreadSanitizer reserve terabytes of address space for
// their shadow memory, so a sanitized program cannot start under an
// address-space limit, and it runs a few times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SANITIZED_BUILD = true;
#else
inline constexpr bool SANITIZED_BUILD = false;
#endif
// How much longer a run may take there.
inline constexpr double SANITIZED_SLOWDOWN = SANITIZED_BUILD ? 4 : 1;

// What the process may use. It is killed when it runs past the time. In a
// sanitized build the address space is not limited and the time is four
// times as long.
struct CliBounds {
    std::uint64_t address_space_bytes = std::uint64_t(1) << 30;  // RLIMIT_AS
    std::optional<std::uint64_t> file_size_bytes;                // RLIMIT_FSIZE, none when absent
    double seconds = 10;
};

struct BoundedCliRun : CliRun {
    bool timed_out = false;
    int signal = 0;  // that ended the process, 0 when it exited
    double seconds = 0;
    // The processor time it used, user and system, all its threads together:
    // unlike `seconds`, it hardly grows when the machine is busy.
    double cpu_seconds = 0;
};

// Runs veltaro-cli without a shell under the bounds (set in the child before
// it starts the program); stdout and stderr go through files in `dir`.
BoundedCliRun run_cli_bounded(const TempDir& dir, const std::vector<std::string>& args, const CliBounds& bounds);

} // namespace veltaro::test
