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

inline std::string write_input(const std::uint8_t* data, std::size_t size, const std::string& suffix) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("veltaro-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    std::filesystem::path path = dir / ("input" + suffix);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path.string();
}

} // namespace veltaro::fuzz
