#pragma once
// The texts of a workbook stream, as BIFF8 (Unicode) and BIFF5 (one byte per
// character in the workbook's code page) store them.
#include <cstdint>
#include <string>

#include "core/data/xls/CodePage.h"
#include "core/data/xls/RecordCursor.h"

namespace veltaro::xls {

enum class BiffVersion : std::uint8_t { Biff5, Biff8 };

// The width of the character count in front of a text.
enum class CountWidth : std::uint8_t { Byte, Word };

// Reads one text at the cursor and appends it as UTF-8. In BIFF8 a flags byte
// follows the count; formatting runs and phonetic data after the characters
// are skipped.
void read_text(RecordCursor& cursor, CountWidth width, BiffVersion version, const CodePage& codepage, std::string& out);

} // namespace veltaro::xls
