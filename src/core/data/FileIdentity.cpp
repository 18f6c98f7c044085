/*
 * Asks stat for the file's metadata and packs it into one comparable value; the nanoseconds can
 * tell apart two writes within one second.
 */
#include "core/data/FileIdentity.h"

#include <sys/stat.h>

namespace veltaro {

std::optional<FileIdentity> identity_of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::uint64_t(info.st_size),
                        std::int64_t(info.st_mtim.tv_sec), std::int64_t(info.st_mtim.tv_nsec)};
}

} // namespace veltaro
