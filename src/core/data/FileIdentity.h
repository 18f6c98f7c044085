#pragma once
// What tells one state of a file from another: which file a path names (device
// and inode), its size and its last modification. A load takes it before it
// reads and again after: a file truncated, rewritten or replaced in between
// would otherwise load as a mix of old and new bytes, or as a part of itself.
#include <cstdint>
#include <optional>
#include <string>

namespace veltaro {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_s = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of what `path` names now (symbolic links followed); nullopt when
// it names nothing that can be looked at. Never opens the file.
std::optional<FileIdentity> identity_of(const std::string& path);

} // namespace veltaro
