/*
 * Loads a file's bytes and turns them into UTF-8, and also walks and builds UTF-8 one character at
 * a time. read_file_bytes returns the raw bytes; decode_to_utf8 takes such a string and the name
 * of an encoding and rewrites it in place, so a caller can try several names on one string,
 * because a failed try leaves it as it was. Checking and walking both rest on utf8_character_at,
 * so they agree on what is well formed. No state is kept between calls.
 */
#include "core/data/TextEncoding.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "core/data/RegularFile.h"

namespace veltaro {

namespace {

// Reads errno, so it has to be called straight after the failing system call, before another call
// can overwrite it.
std::runtime_error os_failure(const std::string& path) {
    return std::runtime_error(std::string(std::strerror(errno)) + ": '" + path + "'");
}

// Windows-1252 code points of the bytes 0x80..0x9F; 0 marks the five bytes that
// have no character there and make decoding fail.
constexpr char32_t CP1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Long ASCII stretches are the common case: the length of the one at p[0, n),
// found a word at a time.
std::size_t ascii_run(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    // The mask keeps the top bit of each of the eight bytes, so a nonzero result means this word
    // holds a non-ASCII byte. The byte loop below finds its exact place and also covers a tail
    // shorter than a word: with the first such byte at 13, this loop stops at 8 and the next one
    // walks to 13.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) break;
    }
    while (i < n && !(p[i] & 0x80)) ++i;
    return i;
}

} // namespace

std::string read_file_bytes(const std::string& path, std::size_t head_bytes, const HeadCheck& check_head) {
    // Declared outside the try block so that the descriptor is still there for the reads below.
    std::optional<FileDescriptor> opened;
    try {
        opened.emplace(open_regular_file(path));
    } catch (const FileOpenError& e) {
        throw std::runtime_error(std::string(e.what()) + ": '" + path + "'");
    }
    const int fd = opened->get();
    struct stat info {};
    if (fstat(fd, &info) != 0) throw os_failure(path);
    auto read_some = [&](char* into, std::size_t capacity) {
        for (;;) {
            ssize_t n = ::read(fd, into, capacity);
            if (n >= 0) return std::size_t(n);
            // A read interrupted by a signal before it got any data is simply repeated.
            if (errno != EINTR) throw os_failure(path);
        }
    };
    // Read straight into a buffer of the size the file has now (at first only
    // of the head's size while the head is unchecked); a file that grows
    // meanwhile is read on in chunks.
    const std::size_t expected = info.st_size > 0 ? std::size_t(info.st_size) : 0;
    bool head_checked = !check_head;
    // With 1000 bytes expected and a head of 64, the first target is 64; it becomes 1000 only
    // after check_head has returned.
    std::size_t target = head_checked ? expected : std::min(expected, head_bytes);
    std::string bytes;
    std::size_t got = 0;
    for (;;) {
        std::size_t n = 0;
        if (got < target) {
            if (bytes.size() < target) bytes.resize(target);
            n = read_some(bytes.data() + got, target - got);
        } else {
            // The loop ends normally only on a read of 0 bytes, so even a file of exactly the
            // expected size comes through here once more. A file whose reported size is 0 is read
            // entirely in these chunks.
            char chunk[1 << 16];
            n = read_some(chunk, sizeof chunk);
            bytes.resize(got);
            bytes.append(chunk, n);
        }
        if (n == 0) break;
        got += n;
        if (!head_checked && got >= head_bytes) {
            check_head(std::string_view(bytes.data(), head_bytes));
            head_checked = true;
            target = expected;
        }
    }
    // If the file shrank after fstat, the buffer still has unused zero bytes at its end. They must
    // go before the check below, which sees files shorter than the head.
    bytes.resize(got);
    if (!head_checked) check_head(bytes);
    return bytes;
}

std::optional<TextEncoding> encoding_from_name(std::string_view name) {
    // The index is cast straight to the enum, so ENCODINGS and TextEncoding must keep the same
    // order. The comparison is exact: "UTF-8" in capitals is not found.
    for (std::size_t i = 0; i < ENCODINGS.size(); ++i)
        if (ENCODINGS[i] == name) return TextEncoding(i);
    return std::nullopt;
}

// The views in ENCODINGS cover string literals, so data() is null-terminated.
const char* encoding_name(TextEncoding e) { return ENCODINGS[std::size_t(e)].data(); }

Utf8Prefix valid_utf8_prefix(std::string_view bytes, bool more_follows) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        i += ascii_run(p + i, n - i);
        if (i >= n) break;
        Utf8Character c = utf8_character_at(bytes, i);
        // For "ab" followed by E2 82, the result is length 2 without a fault when more follows,
        // and length 2 with UnexpectedEnd when nothing does.
        if (c.fault == Utf8Fault::UnexpectedEnd && more_follows) return {i, Utf8Fault::None};
        if (c.fault != Utf8Fault::None) return {i, c.fault};
        i += c.length;
    }
    return {n, Utf8Fault::None};
}

// The caller must make sure that pos is below text.size(); the lead byte is read without a check.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    Utf8Character c = utf8_character_at(text, pos);
    if (c.fault != Utf8Fault::None) {
        ++pos;
        return INVALID_CODE_POINT;
    }
    // The lead byte keeps 7, 5, 4 or 3 bits of the code point, each further byte 6.
    char32_t cp = c.length == 1 ? lead : lead & (0x7F >> c.length);
    // The euro sign E2 82 AC starts with 2 from its lead byte, becomes 0x82 after the second byte
    // and 0x20AC after the third.
    for (std::size_t k = 1; k < c.length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    pos += c.length;
    return cp;
}

// Does not check cp, so the caller must pass a valid code point; a surrogate would be written as
// ill-formed UTF-8.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::size_t append_single_byte_as_utf8(std::string& out, std::string_view bytes, TextEncoding encoding) {
    const bool cp1252 = encoding == TextEncoding::Cp1252;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) { out += char(b); continue; }
        char32_t cp = b;
        // From 0xA0 up, both encodings map a byte to the code point of the same number. Below that
        // only Windows-1252 needs the table: 0x80 becomes U+20AC, while Latin-1 keeps it as U+0080
        // and so cannot fail.
        if (cp1252 && b < 0xA0) {
            cp = CP1252_HIGH[b - 0x80];
            if (cp == 0) return i;
        }
        append_utf8(out, cp);
    }
    return std::string::npos;
}

bool decode_to_utf8(std::string& text, std::string_view encoding) {
    auto e = encoding_from_name(encoding);
    if (!e) return false;
    if (*e == TextEncoding::Utf8Sig || *e == TextEncoding::Utf8) {
        if (!is_valid_utf8(text)) return false;
        // The mark is itself valid UTF-8, so it passes the check above and is removed only once
        // the whole text is accepted. Under plain "utf-8" it stays in the text.
        if (*e == TextEncoding::Utf8Sig && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        return true;
    }
    // Single-byte text: every byte is one code point, and plain ASCII is already UTF-8.
    if (ascii_run(reinterpret_cast<const unsigned char*>(text.data()), text.size()) == text.size()) return true;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // The work is done in a separate string, which is dropped on failure; that keeps text
    // untouched.
    if (append_single_byte_as_utf8(out, text, *e) != std::string::npos) return false;
    text.swap(out);
    return true;
}

} // namespace veltaro
