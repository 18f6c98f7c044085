#pragma once
// The readers take paths: each input is written to one file per process,
// overwritten by the next input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace veltaro::fuzz {

// The folder goes with the process when it ends normally (at the end of a
// timed run); a crash leaves it for inspection.
struct InputFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("veltaro-fuzz-" + std::to_string(::getpid()));
    InputFolder() { std::filesystem::create_directories(path); }
    ~InputFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline std::string write_input(const std::uint8_t* data, std::size_t size, const std::string& suffix) {
    static const InputFolder folder;
    std::filesystem::path path = folder.path / ("input" + suffix);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path.string();
}

} // namespace veltaro::fuzz
