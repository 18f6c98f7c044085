/*
 * Opens a file and hands out its text as UTF-8 piece by piece, turning open, read and decoding
 * failures into TextReadError. next() asks next_decoded() for a piece only when pending_ is empty,
 * then lets left_out_ take the kept text from it. The UTF-8 path returns views into raw_ and
 * carries an unfinished character over to the next read, while the single-byte path converts into
 * decoded_. Both paths advance consumed_, which gives error messages their file offsets and tells
 * rest_as_is() where reading by offset can go on.
 */
#include "core/data/csv/TextDecoding.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/data/RegularFile.h"

namespace veltaro {

namespace {

// Both digits are written even for a small byte, so 0x0a gives "0x0a" and not "0xa".
std::string hex_byte(unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

const char* fault_reason(Utf8Fault fault) {
    switch (fault) {
    case Utf8Fault::InvalidStart: return "invalid start byte";
    case Utf8Fault::InvalidContinuation: return "invalid continuation byte";
    case Utf8Fault::UnexpectedEnd: return "unexpected end of data";
    case Utf8Fault::None: break;
    }
    return "";
}

[[noreturn]] void decode_failure(const char* codec, unsigned char byte, std::uint64_t position, const char* reason) {
    throw TextReadError(std::string("'") + codec + "' codec can't decode byte " + hex_byte(byte) + " in position " +
                        std::to_string(position) + ": " + reason);
}

[[noreturn]] void os_failure(const std::string& path, int err, const std::string& reason) {
    // An error number of 0 leaves out the "[Errno N] " prefix, so the message then starts with the
    // reason.
    std::string number = err ? "[Errno " + std::to_string(err) + "] " : std::string();
    throw TextReadError(number + reason + ": '" + path + "'");
}

[[noreturn]] void os_failure(const std::string& path) {
    // errno is copied first because the calls that build the message may change it.
    int err = errno;
    os_failure(path, err, std::strerror(err));
}

} // namespace

void throw_utf8_fault(std::string_view bytes, Utf8Prefix prefix, std::uint64_t position) {
    assert(prefix.fault != Utf8Fault::None && prefix.length < bytes.size());
    // The first byte past the valid prefix is the one reported. With `position` 100 and a prefix
    // of 5 bytes, that is bytes[5] at position 105.
    decode_failure("utf-8", static_cast<unsigned char>(bytes[prefix.length]), position + prefix.length,
                   fault_reason(prefix.fault));
}

void throw_read_failure(const std::string& path) { os_failure(path); }

std::optional<std::uint64_t> DecodedFileReader::rest_as_is() const {
    const bool utf8 = encoding_ == TextEncoding::Utf8Sig || encoding_ == TextEncoding::Utf8;
    // Before the first piece a byte order mark may still have to be dropped, so at_start_ rules
    // the offset out. An unfinished character held in raw_ does not: consumed_ stops before it, so
    // a reader starting at that offset gets its bytes again.
    const bool as_is = utf8 && !at_start_ && !at_end_ && pending_.empty() && left_out_.passed();
    if (!as_is) return std::nullopt;
    return consumed_;
}

DecodedFileReader::DecodedFileReader(const std::string& path, TextEncoding encoding, std::size_t piece_bytes,
                                     LinesLeftOut left_out)
    : path_(path), encoding_(encoding), left_out_(left_out) {
    try {
        file_ = open_regular_file(path).into_stream();
    } catch (const FileOpenError& e) {
        os_failure(path, e.error_number(), e.what());
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    file_size_ = ec ? 0 : size;
    // A file smaller than a piece is read whole into a buffer of its own size
    // (one byte more, so the first read already meets the end).
    std::uint64_t fitting = std::max<std::uint64_t>(file_size_ + 1, 16);
    // A file of 100 bytes with the default piece size gets a piece of 101: the first read takes
    // 100 bytes, asks for one more and sets at_end_. The lower bound of 16 leaves room for a
    // carried-over character plus new bytes, so each read can make progress.
    piece_bytes_ = std::size_t(std::min<std::uint64_t>(std::max<std::size_t>(piece_bytes, 16), fitting));
    raw_.resize(piece_bytes_);
}

DecodedFileReader::~DecodedFileReader() {
    if (file_) std::fclose(file_);
}

std::size_t DecodedFileReader::read_into(char* dst, std::size_t capacity) {
    std::size_t got = 0;
    // A short fread is not taken as the end; only a read of zero bytes is. A file that exactly
    // fills `capacity` therefore leaves at_end_ false until the next call.
    while (got < capacity) {
        std::size_t n = std::fread(dst + got, 1, capacity - got, file_);
        got += n;
        if (n == 0) {
            if (std::ferror(file_)) os_failure(path_);
            at_end_ = true;
            break;
        }
    }
    return got;
}

std::string_view DecodedFileReader::next() {
    // A piece is decoded again only once all of the one before has been taken,
    // so the pending views never outlive the buffer they point into.
    while (true) {
        // An empty piece from next_decoded() means the end of the file. A piece whose lines are
        // all left out also yields nothing, but then the loop goes on, so callers can take an
        // empty view as the end.
        if (pending_.empty()) {
            pending_ = next_decoded();
            if (pending_.empty()) return {};
        }
        std::string_view kept = left_out_.take(pending_);
        if (!kept.empty()) return kept;
    }
}

std::string_view DecodedFileReader::next_decoded() {
    if (encoding_ == TextEncoding::Utf8Sig || encoding_ == TextEncoding::Utf8) return next_utf8();
    return next_single_byte();
}

std::string_view DecodedFileReader::next_utf8() {
    while (true) {
        // The unfinished character at the end of the previous piece starts this one.
        std::memmove(raw_.data(), raw_.data() + tail_pos_, tail_len_);
        // The carried bytes count towards the piece, so the read below fills only the rest of raw_
        // and never passes piece_bytes_.
        std::size_t have = tail_len_;
        tail_len_ = 0;
        if (!at_end_) have += read_into(raw_.data() + have, piece_bytes_ - have);
        if (have == 0) return {};
        std::string_view bytes(raw_.data(), have);
        // The flag says whether more bytes may follow. While they may, a character cut at the end
        // of the piece is left for the tail; once the end is reached, the same bytes are a fault.
        Utf8Prefix prefix = valid_utf8_prefix(bytes, !at_end_);
        if (prefix.fault != Utf8Fault::None) throw_utf8_fault(bytes, prefix, consumed_);
        std::size_t valid = prefix.length;
        tail_pos_ = valid;
        tail_len_ = have - valid;
        std::size_t skip = 0;
        // The mark is dropped only from the first piece and only for Utf8Sig; its 3 bytes still
        // count in consumed_, so offsets remain those of the file.
        if (at_start_ && encoding_ == TextEncoding::Utf8Sig && bytes.substr(0, valid).starts_with("\xEF\xBB\xBF"))
            skip = 3;
        at_start_ = false;
        consumed_ += valid;
        std::string_view text = bytes.substr(skip, valid - skip);
        // Text can be empty before the end, for instance when the piece held just the byte order
        // mark. Returning it would look like the end of the file, so another piece is read.
        if (!text.empty() || at_end_) return text;
    }
}

std::string_view DecodedFileReader::next_single_byte() {
    if (at_end_) return {};
    std::size_t have = read_into(raw_.data(), piece_bytes_);
    decoded_.clear();
    // A byte can become more than one in UTF-8, so half as much again is reserved; this is only a
    // starting capacity, not a limit.
    decoded_.reserve(have + have / 2);
    std::string_view bytes(raw_.data(), have);
    std::size_t undefined = append_single_byte_as_utf8(decoded_, bytes, encoding_);
    if (undefined != std::string::npos)
        decode_failure("charmap", static_cast<unsigned char>(bytes[undefined]), consumed_ + undefined,
                       "character maps to <undefined>");
    consumed_ += have;
    return decoded_;
}

} // namespace veltaro
