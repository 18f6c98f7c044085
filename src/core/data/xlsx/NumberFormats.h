#pragma once
// Whether a cell's number format shows its number as a date, a date-time or a
// time of day: the workbook stores all three as plain serial numbers.
#include <cstdint>
#include <string_view>

namespace veltaro::xlsx {

enum class NumberFormatKind : std::uint8_t { Number, DateTime, TimeOfDay };

// The formats every spreadsheet knows by id without writing their codes down.
NumberFormatKind builtin_format_kind(std::uint32_t id);

// A format code shows a date or time when y, m, d, h or s appear outside quoted
// text, backslash escapes, spacing (_x) and fill (*x) marks and [...] blocks; a
// time of day when it has h or s but neither y nor d.
NumberFormatKind format_code_kind(std::string_view code);

} // namespace veltaro::xlsx
