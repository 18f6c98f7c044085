#pragma once
#include <filesystem>
#include <string>

namespace veltaro::test {

// A fresh folder under the system's temp dir, removed with everything in it
// when the object goes. Tests keep their files (and their history database) here.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::string& path);
// Adds bytes to the end of a file, as a logger still writing it does.
void append_bytes(const std::string& path, const std::string& bytes);

} // namespace veltaro::test
