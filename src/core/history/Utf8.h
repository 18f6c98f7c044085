#pragma once
// A small UTF-8 decoder and encoder for walking names code point by code point.
#include <cstddef>
#include <string>
#include <string_view>

namespace veltaro {

// Stands for a byte that does not begin a well-formed UTF-8 sequence.
inline constexpr char32_t INVALID_CODE_POINT = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. Ill-formed input
// (stray continuation bytes, overlong forms, surrogates, truncated sequences)
// yields INVALID_CODE_POINT and advances by one byte, so every byte is consumed.
char32_t next_code_point(std::string_view text, std::size_t& pos);

void append_utf8(std::string& out, char32_t cp);

} // namespace veltaro
