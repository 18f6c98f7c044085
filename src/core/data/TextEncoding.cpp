#include "core/data/TextEncoding.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

namespace veltaro {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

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

bool all_ascii(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ULL) return false;
    }
    for (; i < n; ++i)
        if (p[i] & 0x80) return false;
    return true;
}

// Single-byte encodings: every byte is one code point.
bool decode_single_byte(std::string& text, bool cp1252) {
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    if (all_ascii(p, text.size())) return true;
    if (cp1252) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (p[i] >= 0x80 && p[i] < 0xA0 && CP1252_HIGH[p[i] - 0x80] == 0) return false;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char b : text) {
        char32_t cp = b;
        if (cp1252 && b >= 0x80 && b < 0xA0) cp = CP1252_HIGH[b - 0x80];
        append_utf8(out, cp);
    }
    text.swap(out);
    return true;
}

} // namespace

std::string read_file_bytes(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) throw os_failure(path);
    // Read straight into the buffer at the size the file has now; a file that
    // grows meanwhile or cannot tell its size is read on in chunks.
    struct stat info {};
    if (fstat(fileno(f.get()), &info) != 0) throw os_failure(path);
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        throw os_failure(path);
    }
    std::size_t expected = S_ISREG(info.st_mode) && info.st_size > 0 ? std::size_t(info.st_size) : 0;
    std::string bytes(expected, '\0');
    std::size_t got = expected ? std::fread(bytes.data(), 1, expected, f.get()) : 0;
    bytes.resize(got);
    if (got == expected) {
        char buf[1 << 16];
        std::size_t more;
        while ((more = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.append(buf, more);
    }
    if (std::ferror(f.get())) throw os_failure(path);
    return bytes;
}

bool is_valid_utf8(std::string_view bytes) {
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size(), i = 0;
    while (i < n) {
        // Long ASCII stretches are the common case: skip them a word at a time.
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (!(w & 0x8080808080808080ULL)) { i += 8; continue; }
        }
        unsigned char b = p[i];
        if (b < 0x80) { ++i; continue; }
        std::size_t len;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;       // overlong
            else if (b == 0xED) hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;       // overlong
            else if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else return false;
        if (i + len > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

bool decode_to_utf8(std::string& text, std::string_view encoding) {
    if (encoding == "utf-8-sig" || encoding == "utf-8") {
        if (!is_valid_utf8(text)) return false;
        if (encoding == "utf-8-sig" && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        return true;
    }
    if (encoding == "cp1252") return decode_single_byte(text, true);
    if (encoding == "latin1") return decode_single_byte(text, false);
    return false;
}

} // namespace veltaro
