#include "core/data/csv/TextDecoding.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace veltaro {

namespace {

std::string hex_byte(unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

[[noreturn]] void decode_failure(const char* codec, unsigned char byte, std::uint64_t position, const char* reason) {
    throw TextReadError(std::string("'") + codec + "' codec can't decode byte " + hex_byte(byte) + " in position " +
                        std::to_string(position) + ": " + reason);
}

// Windows-1252 code points of the bytes 0x80..0x9F; 0 marks the five bytes without a character.
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

std::optional<TextEncoding> encoding_from_name(std::string_view name) {
    if (name == "utf-8-sig") return TextEncoding::Utf8Sig;
    if (name == "utf-8") return TextEncoding::Utf8;
    if (name == "cp1252") return TextEncoding::Cp1252;
    if (name == "latin1") return TextEncoding::Latin1;
    return std::nullopt;
}

const char* encoding_name(TextEncoding e) {
    switch (e) {
    case TextEncoding::Utf8Sig: return "utf-8-sig";
    case TextEncoding::Utf8: return "utf-8";
    case TextEncoding::Cp1252: return "cp1252";
    case TextEncoding::Latin1: return "latin1";
    }
    return "utf-8";
}

std::size_t valid_utf8_prefix(std::string_view bytes, bool more_follows, std::uint64_t offset) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII, eight bytes at a time: the common case by far.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        unsigned char b = s[i];
        if (b < 0x80) { ++i; continue; }
        std::size_t len;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b >= 0xE0 && b <= 0xEF) { len = 3; if (b == 0xE0) lo = 0xA0; if (b == 0xED) hi = 0x9F; }
        else if (b >= 0xF0 && b <= 0xF4) { len = 4; if (b == 0xF0) lo = 0x90; if (b == 0xF4) hi = 0x8F; }
        else decode_failure("utf-8", b, offset + i, "invalid start byte");
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= n) {
                if (more_follows) return i;
                decode_failure("utf-8", b, offset + i, "unexpected end of data");
            }
            unsigned char c = s[i + k];
            bool ok = k == 1 ? (c >= lo && c <= hi) : is_continuation(c);
            if (!ok) decode_failure("utf-8", b, offset + i, "invalid continuation byte");
        }
        i += len;
    }
    return n;
}

DecodedFileReader::DecodedFileReader(const std::string& path, TextEncoding encoding, std::size_t piece_bytes)
    : path_(path), encoding_(encoding) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        int err = errno;
        throw TextReadError("[Errno " + std::to_string(err) + "] " + std::strerror(err) + ": '" + path + "'");
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    file_size_ = ec ? 0 : size;
    piece_bytes_ = piece_bytes < 16 ? 16 : piece_bytes;
    raw_.resize(piece_bytes_);
}

DecodedFileReader::~DecodedFileReader() {
    if (file_) std::fclose(file_);
}

std::size_t DecodedFileReader::read_into(char* dst, std::size_t capacity) {
    std::size_t got = 0;
    while (got < capacity) {
        std::size_t n = std::fread(dst + got, 1, capacity - got, file_);
        got += n;
        if (n == 0) {
            if (std::ferror(file_)) {
                int err = errno;
                throw TextReadError("[Errno " + std::to_string(err) + "] " + std::strerror(err) + ": '" + path_ + "'");
            }
            at_end_ = true;
            break;
        }
    }
    return got;
}

std::string_view DecodedFileReader::next() {
    if (encoding_ == TextEncoding::Utf8Sig || encoding_ == TextEncoding::Utf8) return next_utf8();
    return next_single_byte();
}

std::string_view DecodedFileReader::next_utf8() {
    while (true) {
        // The unfinished character at the end of the previous piece starts this one.
        std::memmove(raw_.data(), raw_.data() + tail_pos_, tail_len_);
        std::size_t have = tail_len_;
        tail_len_ = 0;
        if (!at_end_) have += read_into(raw_.data() + have, piece_bytes_ - have);
        if (have == 0) return {};
        std::string_view bytes(raw_.data(), have);
        std::size_t valid = valid_utf8_prefix(bytes, !at_end_, consumed_);
        tail_pos_ = valid;
        tail_len_ = have - valid;
        std::size_t skip = 0;
        if (at_start_ && encoding_ == TextEncoding::Utf8Sig && bytes.substr(0, valid).starts_with("\xEF\xBB\xBF"))
            skip = 3;
        at_start_ = false;
        consumed_ += valid;
        std::string_view text = bytes.substr(skip, valid - skip);
        if (!text.empty() || at_end_) return text;
    }
}

std::string_view DecodedFileReader::next_single_byte() {
    if (at_end_) return {};
    std::size_t have = read_into(raw_.data(), piece_bytes_);
    decoded_.clear();
    decoded_.reserve(have + have / 2);
    const auto* s = reinterpret_cast<const unsigned char*>(raw_.data());
    for (std::size_t i = 0; i < have; ++i) {
        unsigned char b = s[i];
        if (b < 0x80) { decoded_ += char(b); continue; }
        char32_t cp = b;
        if (encoding_ == TextEncoding::Cp1252 && b < 0xA0) {
            cp = CP1252_HIGH[b - 0x80];
            if (cp == 0) decode_failure("charmap", b, consumed_ + i, "character maps to <undefined>");
        }
        append_utf8(decoded_, cp);
    }
    consumed_ += have;
    return decoded_;
}

} // namespace veltaro
