#include "core/data/TextCase.h"

#include "core/data/Values.h"

namespace veltaro {

namespace {

// The lower-case partner of a code point of two UTF-8 bytes (U+0080..U+07FF),
// or the code point itself. Every pair handled here keeps its two-byte length.
unsigned lower_two_byte(unsigned cp) {
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;           // À..Þ without ×
    if (cp >= 0x100 && cp <= 0x137 && cp != 0x130) return cp | 1;            // Ā..ķ: even upper, odd lower (İ has no one-letter partner)
    if (cp >= 0x139 && cp <= 0x148) return (cp & 1) ? cp + 1 : cp;          // Ĺ..ň: odd upper
    if (cp >= 0x14A && cp <= 0x177) return cp | 1;                           // Ŋ..ŷ
    if (cp == 0x178) return 0xFF;                                            // Ÿ
    if (cp >= 0x179 && cp <= 0x17E) return (cp & 1) ? cp + 1 : cp;          // Ź..ž
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;         // Α..Ϋ
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;                        // А..Я
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;                        // Ѐ..Џ
    return cp;
}

} // namespace

std::string lower_text(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(out[i]);
        if (b >= 'A' && b <= 'Z') {
            out[i] = static_cast<char>(b + 32);
        } else if ((b & 0xE0) == 0xC0 && i + 1 < out.size() &&
                   (static_cast<unsigned char>(out[i + 1]) & 0xC0) == 0x80) {
            unsigned cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(out[i + 1]) & 0x3Fu);
            unsigned lower = lower_two_byte(cp);
            out[i] = static_cast<char>(0xC0 | (lower >> 6));
            out[i + 1] = static_cast<char>(0x80 | (lower & 0x3F));
            ++i;
        }
    }
    return out;
}

std::string folded_name(std::string_view name) { return lower_text(trim(name)); }

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return out;
}

} // namespace veltaro
