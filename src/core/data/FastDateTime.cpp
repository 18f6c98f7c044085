/*
 * Splits date texts of exactly 10, 16 or 19 bytes at fixed offsets and hands the numbers to
 * make_datetime. Any other length, separator or non-digit sends the whole text to parse_datetime
 * instead. Value ranges are not checked here, so a month of 13 reaches make_datetime as read.
 */
#include "core/data/FastDateTime.h"

namespace veltaro {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads p[0] and p[1] without a bounds check, so the caller must know both exist.
bool two_digits(const char* p, unsigned& out) {
    if (!is_digit(p[0]) || !is_digit(p[1])) return false;
    out = unsigned(p[0] - '0') * 10 + unsigned(p[1] - '0');
    return true;
}

constexpr std::size_t DATE_CHARS = 10;        // "DD.MM.YYYY", "YYYY-MM-DD"
constexpr std::size_t MINUTES_CHARS = 16;     // date, " HH:MM"
constexpr std::size_t SECONDS_CHARS = 19;     // date, " HH:MM:SS"

} // namespace

std::optional<DateTimeUs> fast_parse_datetime(std::string_view text) {
    const std::size_t n = text.size();
    // This length check is what makes the fixed offsets below valid, up to p[9] for a bare date.
    if (n != DATE_CHARS && n != MINUTES_CHARS && n != SECONDS_CHARS) return parse_datetime(text);
    const char* p = text.data();
    // "2024" is read as century 20 and year_in_century 24, rejoined below as 20 * 100 + 24.
    unsigned day = 0, month = 0, century = 0, year_in_century = 0;
    const bool german = p[2] == '.' && p[5] == '.';
    // Both separators must be the same: "2024-01/05" goes to parse_datetime.
    const bool iso = (p[4] == '-' || p[4] == '/') && p[7] == p[4];
    bool date_read = false;
    if (german)
        date_read = two_digits(p, day) && two_digits(p + 3, month) && two_digits(p + 6, century) &&
                    two_digits(p + 8, year_in_century);
    else if (iso)
        date_read = two_digits(p, century) && two_digits(p + 2, year_in_century) && two_digits(p + 5, month) &&
                    two_digits(p + 8, day);
    if (!date_read) return parse_datetime(text);
    unsigned hour = 0, minute = 0, second = 0;
    if (n > DATE_CHARS) {
        const char sep = p[10];
        const bool sep_read = sep == ' ' || (iso && (sep == 'T' || sep == 't'));
        const bool time_read = sep_read && two_digits(p + 11, hour) && p[13] == ':' && two_digits(p + 14, minute) &&
                               (n == MINUTES_CHARS || (p[16] == ':' && two_digits(p + 17, second)));
        if (!time_read) return parse_datetime(text);
    }
    // Digits at both ends leave nothing to trim, and these layouts carry no
    // fraction and no zone: the grammar would reach this very call.
    return make_datetime(int(century * 100 + year_in_century), month, day, hour, minute, second);
}

} // namespace veltaro
