/*
 * Sorts number formats into dates, times of day and plain numbers, by built-in id or by the
 * letters of a written code.
 */
#include "core/data/xlsx/NumberFormats.h"

namespace veltaro::xlsx {

NumberFormatKind builtin_format_kind(std::uint32_t id) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return NumberFormatKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumberFormatKind::TimeOfDay;
    return NumberFormatKind::Number;
}

NumberFormatKind format_code_kind(std::string_view code) {
    bool year_or_day = false, month_or_minute = false, hour_or_second = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        switch (c) {
        case '"': {
            std::size_t close = code.find('"', i + 1);
            // Without a closing quote the rest of the code counts as literal, and the loop ends.
            i = close == std::string_view::npos ? code.size() : close;
            continue;
        }
        case '[': {
            std::size_t close = code.find(']', i + 1);
            i = close == std::string_view::npos ? code.size() : close;
            continue;
        }
        case '\\':
        case '_':
        // The character after these is literal or filler, so its letter must not count.
        case '*': ++i; continue;
        default: break;
        }
        switch (c | 0x20) { // ASCII lower case
        case 'y':
        case 'd': year_or_day = true; break;
        case 'm': month_or_minute = true; break;
        case 'h':
        case 's': hour_or_second = true; break;
        default: break;
        }
    }
    // An m is ambiguous and does not decide here: "h:mm" is a time of day, "d.m.yyyy h:mm" a date,
    // and "mmm" alone a date by the next line.
    if (hour_or_second && !year_or_day) return NumberFormatKind::TimeOfDay;
    if (year_or_day || month_or_minute || hour_or_second) return NumberFormatKind::DateTime;
    return NumberFormatKind::Number;
}

} // namespace veltaro::xlsx
