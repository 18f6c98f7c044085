// Replays saved fuzz inputs through a target's LLVMFuzzerTestOneInput in an
// ordinary build (no libFuzzer), so every input that ever crashed, hung or
// blew up a reader is run again by the test suite.
//   fuzz_replay_<target> SECONDS_PER_INPUT DIR_OR_FILE...
// Each input runs under an alarm of SECONDS_PER_INPUT and, outside
// AddressSanitizer (which reserves terabytes of address space), under a 4 GiB
// address-space limit. Exits 0 when every input returns; a crash, an alarm or
// a memory blow-up ends the process with the input's name printed last.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool under_address_sanitizer = true;
#else
constexpr bool under_address_sanitizer = false;
#endif
#else
constexpr bool under_address_sanitizer = false;
#endif

std::vector<fs::path> inputs_of(char** first, char** last) {
    std::vector<fs::path> inputs;
    for (char** arg = first; arg != last; ++arg) {
        const fs::path path(*arg);
        if (fs::is_directory(path)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& e : fs::directory_iterator(path))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(path);
        }
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SECONDS_PER_INPUT DIR_OR_FILE...\n", argv[0]);
        return 2;
    }
    const unsigned seconds = unsigned(std::strtoul(argv[1], nullptr, 10));
    if (!under_address_sanitizer) {
        const rlim_t limit = rlim_t(4) << 30;
        const rlimit address_space{limit, limit};
        setrlimit(RLIMIT_AS, &address_space);
    }
    const std::vector<fs::path> inputs = inputs_of(argv + 2, argv + argc);
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "replay %s\n", input.c_str());
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 2;
        }
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        alarm(seconds); // SIGALRM's default action ends the process: a hang fails the run
        try {
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            // The targets catch the readers' own error; anything else is a finding.
            std::fprintf(stderr, "FINDING: %s ended in an exception: %s\n", input.c_str(), e.what());
            return 1;
        }
        alarm(0);
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
    return 0;
}
