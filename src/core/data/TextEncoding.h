#pragma once
// The text encodings the CSV and log readers try, the rules of each (UTF-8
// well-formedness, the Windows-1252 table), the decoding of a file's bytes into
// the UTF-8 text the rest of the program works with, and walking that text code
// point by code point.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltaro {

enum class TextEncoding : std::uint8_t { Utf8Sig, Utf8, Cp1252, Latin1 };

// The names, indexed by TextEncoding and tried in this order. "utf-8-sig" is
// UTF-8 that drops a leading byte-order mark, so every valid UTF-8 file reads
// under it; "latin1" decodes any bytes.
inline constexpr std::array<std::string_view, 4> ENCODINGS = {"utf-8-sig", "utf-8", "cp1252", "latin1"};

// nullopt for a name not in ENCODINGS.
std::optional<TextEncoding> encoding_from_name(std::string_view name);
const char* encoding_name(TextEncoding e);

// Looks at the first bytes of a file before the rest is read; throws to refuse it.
using HeadCheck = std::function<void(std::string_view head)>;

// The whole file as bytes. Only a regular file is read (see open_regular_file).
// When `check_head` is given, it sees the first `head_bytes` (or the whole file
// when shorter) before any more is read or allocated, and what it throws
// passes through. Throws std::runtime_error whose text names the system's
// reason and the path when the file cannot be opened or read.
std::string read_file_bytes(const std::string& path, std::size_t head_bytes = 0, const HeadCheck& check_head = {});

// Decodes `text` in place from the named encoding into UTF-8. Returns false and
// leaves `text` untouched when the bytes are not valid in that encoding (or the
// encoding is unknown). Valid UTF-8 is passed on without a copy.
bool decode_to_utf8(std::string& text, std::string_view encoding);

// Why bytes are not well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
enum class Utf8Fault : std::uint8_t { None, InvalidStart, InvalidContinuation, UnexpectedEnd };

struct Utf8Character {
    std::size_t length;  // in bytes, when there is no fault
    Utf8Fault fault;
};

// The character that starts at bytes[i] (i < bytes.size()). A fault found in a
// byte comes before running out of bytes: "\xE2x" is an invalid continuation
// wherever it stands.
inline Utf8Character utf8_character_at(std::string_view bytes, std::size_t i) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    unsigned char b = s[i];
    if (b < 0x80) return {1, Utf8Fault::None};
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;       // overlong
        else if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;       // overlong
        else if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else return {0, Utf8Fault::InvalidStart};
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= bytes.size()) return {0, Utf8Fault::UnexpectedEnd};
        unsigned char c = s[i + k];
        bool ok = k == 1 ? (c >= lo && c <= hi) : (c & 0xC0) == 0x80;
        if (!ok) return {0, Utf8Fault::InvalidContinuation};
    }
    return {len, Utf8Fault::None};
}

struct Utf8Prefix {
    std::size_t length;  // of the valid prefix; the fault, if any, is at bytes[length]
    Utf8Fault fault;
};

// The longest valid UTF-8 prefix of `bytes`. When the bytes end inside a
// character and `more_follows`, that partial character is left out without a
// fault, so a file read in pieces can carry it over to the next one.
Utf8Prefix valid_utf8_prefix(std::string_view bytes, bool more_follows);

inline bool is_valid_utf8(std::string_view bytes) { return valid_utf8_prefix(bytes, false).fault == Utf8Fault::None; }

// Stands for a byte that does not begin a well-formed UTF-8 character.
inline constexpr char32_t INVALID_CODE_POINT = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. An ill-formed
// character yields INVALID_CODE_POINT and advances by one byte, so walking a
// name code point by code point consumes every byte.
char32_t next_code_point(std::string_view text, std::size_t& pos);

void append_utf8(std::string& out, char32_t cp);

// Appends the UTF-8 form of the single-byte `bytes` ("cp1252" or "latin1").
// Returns the index of the first byte the encoding has no character for, with
// `out` holding what came before it, or npos when every byte decoded.
std::size_t append_single_byte_as_utf8(std::string& out, std::string_view bytes, TextEncoding encoding);

} // namespace veltaro
