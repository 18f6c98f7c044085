/*
 * Decodes one text from a cursor: BIFF5 bytes pass through the code page, BIFF8 characters through
 * unicode_chars.
 */
#include "core/data/xls/BiffText.h"

namespace veltaro::xls {

void read_text(RecordCursor& cursor, CountWidth width, BiffVersion version, const CodePage& codepage, std::string& out) {
    const std::uint32_t count = width == CountWidth::Byte ? cursor.u8() : cursor.u16();
    if (version == BiffVersion::Biff5) {
        std::string bytes;
        cursor.raw_bytes(count, bytes);
        codepage.append_utf8(bytes, out);
        return;
    }
    const std::uint8_t flags = cursor.u8();
    // Both sizes stand before the characters but measure data behind them: 2 runs and 10 phonetic
    // bytes skip 18.
    const std::uint32_t runs = flags & 0x08 ? cursor.u16() : 0;
    const std::uint32_t phonetic_bytes = flags & 0x04 ? cursor.u32() : 0;
    cursor.unicode_chars(count, (flags & 0x01) != 0, out);
    cursor.skip(std::uint64_t(runs) * 4 + phonetic_bytes);
}

} // namespace veltaro::xls
