#pragma once
// The bytes a file gained after the part of it that was read, up to its last
// line end: what a follower of a file that a logger writes reads at each look.
// It tells a file cut short, rewritten or replaced under its name from one
// that only grew, and never hands out a line the writer may still go on with.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/AppendOutcome.h"
#include "core/data/FileIdentity.h"

namespace veltaro {

class GrowingFile {
public:
    // Follows `path`, of which the bytes [0, identity.size) were read while it
    // was `identity`. Never throws: a file it cannot follow from there says
    // so at the first grown() after the file changed.
    GrowingFile(std::string path, const FileIdentity& identity);

    struct Growth {
        // Why the file must be read again whole; None otherwise.
        FullReadReason read_whole = FullReadReason::None;
        // The raw bytes after offset() up to and with the last line end (LF or
        // CR); empty when no line was completed since.
        std::string lines;
        // The file as it was looked at.
        FileIdentity now;
    };
    // What the file gained since the follower last took bytes. Reads only the
    // bytes after offset() and a few before it. Never throws; a file only
    // touched (a new time, the same bytes) is taken as it is now.
    Growth grown();
    // `bytes`, the start of the last growth's lines, were read as complete
    // records: the follower stands after them, the file being `now`.
    void take(std::string_view bytes, const FileIdentity& now);

    const std::string& path() const { return path_; }
    // Where the bytes taken so far end.
    std::uint64_t offset() const { return offset_; }

private:
    std::string path_;
    FileIdentity identity_;
    std::uint64_t offset_ = 0;
    // The last bytes before offset_: a file rewritten under the same name shows itself there.
    std::string tail_;
    FullReadReason broken_ = FullReadReason::None;
};

// The bytes [from, to) of the file at `path`; none when they cannot all be read.
std::optional<std::string> read_file_range(const std::string& path, std::uint64_t from, std::uint64_t to);

} // namespace veltaro
