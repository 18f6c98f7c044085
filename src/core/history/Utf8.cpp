/*
 * Converts between UTF-8 bytes and code points, one code point per call. Decoding picks the
 * sequence length from the lead byte, gathers six bits from each following byte, and then rejects
 * values that are not allowed in that form.
 */
#include "core/history/Utf8.h"

namespace veltaro {

// The caller keeps pos below text.size(), since the lead byte is read unchecked.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) { ++pos; return lead; }
    std::size_t length = 0;
    char32_t cp = 0, min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1F; min = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; cp = lead & 0x0F; min = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; cp = lead & 0x07; min = 0x10000; }
    if (length == 0 || pos + length > text.size()) { ++pos; return INVALID_CODE_POINT; }
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) { ++pos; return INVALID_CODE_POINT; }
        // For 'ö', bytes C3 B6, cp starts as 0x03 and becomes (0x03 << 6) | 0x36 = 0xF6.
        cp = (cp << 6) | (b & 0x3F);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum 0x800, so it is refused.
    bool overlong = cp < min;
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) { ++pos; return INVALID_CODE_POINT; }
    pos += length;
    return cp;
}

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

} // namespace veltaro
