#include "core/data/GrowingFile.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <optional>

namespace veltaro {

namespace {

// The bytes kept before the offset to tell the same file from a rewritten one.
constexpr std::size_t TAIL_BYTES = 64;

bool is_line_end(char c) { return c == '\n' || c == '\r'; }

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::optional<std::string> read_file_range(const std::string& path, std::uint64_t from, std::uint64_t to) {
    assert(from <= to);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fseek(file.get(), long(from), SEEK_SET) != 0) return std::nullopt;
    std::string bytes(std::size_t(to - from), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

GrowingFile::GrowingFile(std::string path, const FileIdentity& identity)
    : path_(std::move(path)), identity_(identity), offset_(identity.size) {
    const std::uint64_t tail_start = offset_ > TAIL_BYTES ? offset_ - TAIL_BYTES : 0;
    std::optional<std::string> tail = read_file_range(path_, tail_start, offset_);
    if (!tail) {
        broken_ = FullReadReason::Replaced;
        return;
    }
    tail_ = std::move(*tail);
    // A last line without its line end may still be written on: those bytes
    // were read as a record that is not complete yet.
    const bool open_last_record = !tail_.empty() && !is_line_end(tail_.back());
    if (open_last_record) broken_ = FullReadReason::OpenLastRecord;
}

GrowingFile::Growth GrowingFile::grown() {
    Growth out;
    const std::optional<FileIdentity> now = identity_of(path_);
    out.now = now.value_or(identity_);
    if (!now) return out;  // gone for a moment while it is replaced: the next look sees what came
    if (*now == identity_) return out;
    const bool same_file = now->device == identity_.device && now->inode == identity_.inode;
    if (!same_file) {
        out.read_whole = FullReadReason::Replaced;
        return out;
    }
    if (now->size < offset_) {
        out.read_whole = FullReadReason::Shrunk;
        return out;
    }
    const std::uint64_t start = offset_ - tail_.size();
    if (now->size == offset_) {
        // Touched, not grown: what was read must still be there.
        if (read_file_range(path_, start, offset_) != tail_) out.read_whole = FullReadReason::Replaced;
        else identity_ = *now;
        return out;
    }
    if (broken_ != FullReadReason::None) {
        out.read_whole = broken_;
        return out;
    }
    std::optional<std::string> bytes = read_file_range(path_, start, now->size);
    if (!bytes || bytes->compare(0, tail_.size(), tail_) != 0) {
        out.read_whole = FullReadReason::Replaced;
        return out;
    }
    // Only the complete lines: up to the last line end.
    const std::size_t last_end = bytes->find_last_of("\r\n");
    if (last_end == std::string::npos || last_end < tail_.size()) return out;
    out.lines = bytes->substr(tail_.size(), last_end + 1 - tail_.size());
    return out;
}

void GrowingFile::take(std::string_view bytes, const FileIdentity& now) {
    assert(!bytes.empty() && offset_ + bytes.size() <= now.size && "bytes of the file as it is now");
    offset_ += bytes.size();
    std::string seen = tail_;
    seen.append(bytes.substr(bytes.size() > TAIL_BYTES ? bytes.size() - TAIL_BYTES : 0));
    tail_ = seen.substr(seen.size() > TAIL_BYTES ? seen.size() - TAIL_BYTES : 0);
    identity_ = now;
    identity_.size = offset_;
}

} // namespace veltaro
