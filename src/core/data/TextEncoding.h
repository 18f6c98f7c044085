#pragma once
// The text encodings the CSV and log readers try, and the decoding of a file's
// bytes into the UTF-8 text the rest of the program works with.
#include <array>
#include <string>
#include <string_view>

namespace veltaro {

// Tried in this order. "utf-8-sig" is UTF-8 that drops a leading byte-order mark,
// so every valid UTF-8 file reads under it; "latin1" decodes any bytes.
inline constexpr std::array<std::string_view, 4> ENCODINGS = {"utf-8-sig", "utf-8", "cp1252", "latin1"};

// The whole file as bytes. Throws std::runtime_error whose text names the
// system's reason and the path when the file cannot be opened or read.
std::string read_file_bytes(const std::string& path);

// Decodes `text` in place from the named encoding into UTF-8. Returns false and
// leaves `text` untouched when the bytes are not valid in that encoding (or the
// encoding is unknown). Valid UTF-8 is passed on without a copy.
bool decode_to_utf8(std::string& text, std::string_view encoding);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

} // namespace veltaro
