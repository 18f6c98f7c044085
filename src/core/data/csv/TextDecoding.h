#pragma once
// Reading a file's bytes as UTF-8 text in one of the encodings the CSV reader
// tries. The file is read in pieces so that a large file never sits in memory
// twice; a valid UTF-8 file is handed out without any copy.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/TextEncoding.h"
#include "core/data/csv/LeftOutLines.h"

namespace veltaro {

// A file that cannot be opened or read, or bytes the encoding cannot decode.
// The message is the platform's or the decoder's own text.
class TextReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hands out a file's text decoded to UTF-8, piece by piece. Owns the open file
// and closes it when it goes. Every failure throws TextReadError. The lines
// `left_out` names are not handed out at all.
// Throws the TextReadError of a decoding failure: `prefix` of `bytes` is
// valid UTF-8, the fault follows it; `position` is the offset of bytes[0] in
// the file. The message is the one a decoder of the whole file gives.
[[noreturn]] void throw_utf8_fault(std::string_view bytes, Utf8Prefix prefix, std::uint64_t position);
// Throws the TextReadError of a failed read of `path`, from errno.
[[noreturn]] void throw_read_failure(const std::string& path);

class DecodedFileReader {
public:
    static constexpr std::size_t DEFAULT_PIECE_BYTES = std::size_t(4) << 20;

    DecodedFileReader(const std::string& path, TextEncoding encoding, std::size_t piece_bytes = DEFAULT_PIECE_BYTES,
                      LinesLeftOut left_out = {});
    ~DecodedFileReader();
    DecodedFileReader(const DecodedFileReader&) = delete;
    DecodedFileReader& operator=(const DecodedFileReader&) = delete;

    // The next piece of text; valid until the next call. Empty only at the end.
    // Pieces never split a character.
    std::string_view next();
    // Whether the whole file has been read.
    bool at_end() const { return at_end_ && tail_len_ == 0 && pending_.empty(); }
    // The size of the file in bytes as it was when opened.
    std::uint64_t file_size() const { return file_size_; }
    // The share of the file handed out so far, 0 to 1.
    double share_read() const { return file_size_ ? double(consumed_) / double(file_size_) : 1.0; }
    // Where the rest of the file reads as it stands, its bytes being its text:
    // in a UTF-8 encoding, once every left-out line has passed and every piece
    // read was handed out whole, the offset of the first byte not handed out.
    // Nothing otherwise (a single-byte encoding, text still pending, the end).
    std::optional<std::uint64_t> rest_as_is() const;
    // The open file, for reading the rest by offset (pread) on several threads.
    int descriptor() const { return fileno(file_); }
    const std::string& path() const { return path_; }

private:
    // The next piece of decoded text, left-out lines included.
    std::string_view next_decoded();
    std::string_view next_utf8();
    std::string_view next_single_byte();
    std::size_t read_into(char* dst, std::size_t capacity);

    std::FILE* file_ = nullptr;
    std::string path_;
    TextEncoding encoding_;
    std::uint64_t file_size_ = 0;
    std::uint64_t consumed_ = 0;  // bytes of the file before raw_[0]
    std::size_t piece_bytes_ = DEFAULT_PIECE_BYTES;
    std::vector<char> raw_;
    // An unfinished character at the end of the last piece: raw_[tail_pos_, +tail_len_).
    std::size_t tail_pos_ = 0;
    std::size_t tail_len_ = 0;
    std::string decoded_;
    bool at_start_ = true;
    bool at_end_ = false;
    LeftOutLines left_out_;
    // Decoded text not handed out yet: what follows a kept part of the piece.
    std::string_view pending_;
};

} // namespace veltaro
