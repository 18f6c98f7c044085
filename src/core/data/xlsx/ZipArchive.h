#pragma once
// Read-only access to the parts of a ZIP container. Every part is read with a
// bound on its uncompressed size, counted on the bytes actually inflated: the
// sizes the archive declares are not trusted.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace veltaro::xlsx {

class ZipArchive {
public:
    // Throws std::runtime_error with the container library's reason.
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Part names compare without regard to case, as the package format wants.
    bool contains(std::string_view part) const;
    // The whole part. Throws std::runtime_error when it is missing or damaged,
    // WorkbookLimitError when it inflates to more than max_bytes.
    std::string read(std::string_view part, std::uint64_t max_bytes) const;
    // The part in chunks, handed to sink as they are inflated; same failures as read.
    using Sink = std::function<void(const char* data, std::size_t size)>;
    void stream(std::string_view part, std::uint64_t max_bytes, const Sink& sink) const;

private:
    std::optional<std::uint64_t> locate(std::string_view part) const;
    zip* archive_ = nullptr;
};

} // namespace veltaro::xlsx
