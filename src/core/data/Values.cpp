/*
 * Converts between text and typed values: numbers, and points in time held as microseconds counted
 * from 1970-01-01. Parsers trim the text, check its shape by hand and return an empty optional
 * when it does not fit. A date runs from the Cursor through parse_datetime to make_datetime, which
 * checks the ranges and computes the day number; civil_from_us goes the other way and feeds the
 * date formatters. Nothing is stored between calls.
 */
#include "core/data/Values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fast_float/fast_float.h>

#include "core/data/TextCase.h"

namespace veltaro {

// The result points into the caller's buffer, which must outlive it. Only ASCII blanks are
// removed, and a text of blanks alone becomes empty.
std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Only a is lowered, so b must already be in lower case.
static bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != b[i]) return false;
    }
    return true;
}

std::optional<ParsedNumber> parse_number(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') { negative = s[0] == '-'; i = 1; }
    std::string_view body = s.substr(i);
    // The words are tested before the digit scan, which would reject them for having no digits.
    // They are never marked as whole.
    if (iequals(body, "inf") || iequals(body, "infinity")) {
        return ParsedNumber{negative ? -HUGE_VAL : HUGE_VAL, false, 0};
    }
    if (iequals(body, "nan")) return ParsedNumber{std::nan(""), false, 0};

    // Validate the shape ourselves: fast_float accepts a few forms we do not.
    std::size_t p = i, int_digits = 0, frac_digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') { ++p; ++int_digits; }
    bool point = false, exponent = false;
    if (p < s.size() && s[p] == '.') {
        point = true; ++p;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') { ++p; ++frac_digits; }
    }
    // ".5" and "5." have a digit on one side and pass; "." and a lone sign do not.
    if (int_digits + frac_digits == 0) return std::nullopt;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        exponent = true; ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        std::size_t exp_digits = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') { ++p; ++exp_digits; }
        if (exp_digits == 0) return std::nullopt;
    }
    // Anything left over refuses the whole text, so "12 3" and "1,5" are not numbers.
    if (p != s.size()) return std::nullopt;

    ParsedNumber out;
    // Plain digits are read as an integer first, because a double cannot hold every 64-bit value:
    // 9007199254740993 would be rounded. "1.0" and "1e3" skip this branch.
    if (!point && !exponent) {
        std::int64_t v = 0;
        const char* first = s.data() + i;
        auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v);
        if (ec == std::errc() && ptr == s.data() + s.size()) {
            // from_chars on the digits alone; the sign is ours (INT64_MIN needs care).
            if (negative) {
                // Cannot overflow, since v is at most the largest positive value.
                out.integer = -v;
            } else {
                out.integer = v;
            }
            out.whole = true;
            out.value = double(out.integer);
            return out;
        }
        if (negative && ec == std::errc::result_out_of_range) {
            // -9223372036854775808 does not fit as a positive number.
            std::int64_t w = 0;
            // This time the minus sign is part of the parsed text, so the smallest 64-bit value
            // fits. Anything lower fails again and falls through to the double below.
            auto r = std::from_chars(s.data(), s.data() + s.size(), w);
            if (r.ec == std::errc() && r.ptr == s.data() + s.size()) {
                out.integer = w; out.whole = true; out.value = double(w);
                return out;
            }
        }
    }
    double d = 0;
    // fast_float does not take a leading plus by default, so it is skipped; a minus is left for it
    // to read.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    auto r = fast_float::from_chars(first, s.data() + s.size(), d);
    if (r.ptr != s.data() + s.size()) return std::nullopt;
    // fast_float saturates out-of-range values to +-inf / 0, which is what a user expects.
    out.value = d;
    return out;
}

// Years are counted from March, which puts the leap day last, and grouped in eras of 400 years
// with 146097 days each. For 2024-03-01, era is 5, yoe 24, doy 0 and doe 8766, which gives 730485
// + 8766 - 719468 = 19783. The last constant makes 1970-01-01 day 0.
std::int64_t days_from_civil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Turns March into month 0 and February into month 11; (153 * month + 2) / 5 then gives the
    // days before that month: 0, 31, 61, 92 and so on.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes days_from_civil: 19783 gives era 5, doe 8766, yoe 24, doy 0 and so 2024-03-01 again.
static void civil_from_days(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that 365 divides evenly into years. The last term matters only on
    // the final day of an era, where the year would otherwise come out as 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the year before, so they get it back here.
    y = static_cast<int>(yy + (m <= 2));
}

static bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
static unsigned days_in_month(int y, unsigned m) {
    static const unsigned dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : dm[m - 1];
}

std::optional<DateTimeUs> make_datetime(int year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                                        unsigned second, unsigned micro) {
    // The month is checked before days_in_month uses it as a table index, so the order of these
    // tests matters. 2023-02-29 and a second of 60 are refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
        hour > 23 || minute > 59 || second > 59 || micro > 999999)
        return std::nullopt;
    std::int64_t days = days_from_civil(year, month, day);
    return days * US_PER_DAY + (std::int64_t(hour) * 3600 + minute * 60 + second) * US_PER_SECOND + micro;
}

CivilDateTime civil_from_us(DateTimeUs us) {
    std::int64_t days = us / US_PER_DAY;
    std::int64_t rest = us % US_PER_DAY;
    // Division rounds toward zero, so times before 1970 need a step back: -1 becomes day -1 with
    // the last microsecond of the day, 1969-12-31 23:59:59.999999.
    if (rest < 0) { rest += US_PER_DAY; --days; }
    CivilDateTime c{};
    civil_from_days(days, c.year, c.month, c.day);
    std::int64_t secs = rest / US_PER_SECOND;
    c.micro = static_cast<unsigned>(rest % US_PER_SECOND);
    c.hour = static_cast<unsigned>(secs / 3600);
    c.minute = static_cast<unsigned>((secs / 60) % 60);
    c.second = static_cast<unsigned>(secs % 60);
    return c;
}

namespace {
// A tiny cursor over the text for the hand-written date-time grammar.
struct Cursor {
    std::string_view s;
    std::size_t p = 0;
    bool done() const { return p >= s.size(); }
    // The '\0' at the end lets callers compare without a bounds check. For the same reason eat
    // must not be asked for '\0', which would match past the end.
    char peek() const { return done() ? '\0' : s[p]; }
    bool eat(char c) { if (peek() == c) { ++p; return true; } return false; }
    // Exactly n digits (n_min..n_max).
    bool digits(unsigned n_min, unsigned n_max, unsigned& out) {
        unsigned v = 0, n = 0;
        // Stops at n_max even if more digits follow; they stay for the next step, which then fails
        // on them.
        while (n < n_max && !done() && s[p] >= '0' && s[p] <= '9') { v = v * 10 + unsigned(s[p] - '0'); ++p; ++n; }
        out = v;
        return n >= n_min;
    }
};

// HH:MM[:SS[.f...]] at the cursor.
bool parse_time(Cursor& c, unsigned& h, unsigned& mi, unsigned& sec, unsigned& micro) {
    if (!c.digits(1, 2, h) || !c.eat(':') || !c.digits(2, 2, mi)) return false;
    sec = 0; micro = 0;
    if (c.eat(':')) {
        if (!c.digits(2, 2, sec)) return false;
        if (c.eat('.') || c.eat(',')) {
            unsigned n = 0, v = 0;
            while (!c.done() && c.peek() >= '0' && c.peek() <= '9') {
                // Digits after the sixth are cut off, not rounded: ".1234567" gives 123456. They
                // still count toward the limit of nine.
                if (n < 6) { v = v * 10 + unsigned(c.peek() - '0'); }
                ++n; ++c.p;
            }
            if (n == 0 || n > 9) return false;
            // Scales a short fraction up to microseconds: ".5" is multiplied by ten five times and
            // gives 500000.
            for (unsigned k = n; k < 6; ++k) v *= 10;
            micro = v;
        }
    }
    return true;
}

// Optional zone: Z, +HH:MM, -HH:MM, +HHMM, +HH. Gives the offset in minutes.
bool parse_zone(Cursor& c, int& offset_minutes) {
    offset_minutes = 0;
    if (c.done()) return true;
    if (c.eat('Z') || c.eat('z')) return c.done();
    char sign = c.peek();
    if (sign != '+' && sign != '-') return false;
    ++c.p;
    unsigned hh = 0, mm = 0;
    if (!c.digits(2, 2, hh)) return false;
    // "+05:30" and "+0530" both give 330 minutes, and "+05" gives 300.
    if (c.eat(':')) { if (!c.digits(2, 2, mm)) return false; }
    else if (!c.done() && !c.digits(2, 2, mm)) return false;
    if (!c.done() || hh > 23 || mm > 59) return false;
    offset_minutes = int(hh * 60 + mm) * (sign == '-' ? -1 : 1);
    return true;
}
} // namespace

std::optional<DateTimeUs> parse_datetime(std::string_view text) {
    Cursor c{trim(text)};
    // The shortest dates accepted have eight characters, such as "2024-1-5" and "1.1.2024".
    if (c.s.size() < 8) return std::nullopt;
    unsigned a = 0, b = 0, d = 0;
    int year = 0;
    unsigned month = 0, day = 0;
    bool iso = false;
    if (!c.digits(1, 4, a)) return std::nullopt;
    if (c.p == 4 && (c.peek() == '-' || c.peek() == '/')) {
        // The second separator must equal the first, so "2024-01/05" is refused.
        char sep = c.s[c.p++];
        if (!c.digits(1, 2, b) || !c.eat(sep) || !c.digits(1, 2, d)) return std::nullopt;
        year = int(a); month = b; day = d; iso = true;
    } else if (c.p <= 2 && c.eat('.')) {
        if (!c.digits(1, 2, b) || !c.eat('.') || !c.digits(4, 4, d)) return std::nullopt;
        // The dotted form puts the day first: 05.01.2024 is the fifth of January.
        day = a; month = b; year = int(d);
    } else {
        return std::nullopt;
    }
    unsigned h = 0, mi = 0, sec = 0, micro = 0;
    int offset = 0;
    if (!c.done()) {
        bool t_sep = iso && (c.peek() == 'T' || c.peek() == 't');
        if (t_sep) ++c.p;
        else if (c.peek() == ' ') { while (c.peek() == ' ') ++c.p; }
        else return std::nullopt;
        if (!parse_time(c, h, mi, sec, micro)) return std::nullopt;
        // Only the year-first form may carry a zone; after a dotted date the text must end with
        // the time.
        if (iso) { if (!parse_zone(c, offset)) return std::nullopt; }
        else if (!c.done()) return std::nullopt;
    }
    auto v = make_datetime(year, month, day, h, mi, sec, micro);
    if (!v) return std::nullopt;
    // Shifts a time with a zone to UTC: 12:00+02:00 becomes 10:00. Without a zone the offset is 0
    // and the time stays as written.
    return *v - std::int64_t(offset) * 60 * US_PER_SECOND;
}

std::string float_text(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    double a = std::fabs(v);
    bool exp_form = a != 0.0 && (a < 1e-4 || a >= 1e16);
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    // The limits on exp_form also keep the fixed form well within the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, v, exp_form ? std::chars_format::scientific : std::chars_format::fixed);
    std::string s(buf, r.ptr);
    // Keeps whole floats distinct from integers: 3 is written as "3.0".
    if (!exp_form && s.find('.') == std::string::npos) s += ".0";
    return s;
}

// Six significant digits, so 1234567 becomes "1.23457e+06".
std::string format_g6(double v) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.6g", v);
    return std::string(buf, n > 0 ? std::size_t(n) : 0);
}

std::string datetime_text(DateTimeUs us) {
    CivilDateTime c = civil_from_us(us);
    char buf[40];
    int n;
    if (c.micro != 0)
        n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u.%06u", c.year, c.month, c.day, c.hour,
                          c.minute, c.second, c.micro);
    else
        n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u", c.year, c.month, c.day, c.hour, c.minute,
                          c.second);
    return std::string(buf, std::size_t(n));
}

// Expects a value that is not negative. Fractions of a second are dropped, and a full 24 hours
// wraps to 00:00:00.
std::string time_of_day_text(std::int64_t us_of_day) {
    std::int64_t secs = us_of_day / US_PER_SECOND;
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(secs / 3600 % 24), int(secs / 60 % 60), int(secs % 60));
    return std::string(buf, std::size_t(n));
}

std::string format_datetime(DateTimeUs us, std::string_view layout) {
    CivilDateTime c = civil_from_us(us);
    std::string out;
    char buf[16];
    for (std::size_t i = 0; i < layout.size(); ++i) {
        // A '%' at the very end has no letter after it and is copied as it is.
        if (layout[i] != '%' || i + 1 == layout.size()) { out += layout[i]; continue; }
        char f = layout[++i];
        int n = 0;
        switch (f) {
        case 'Y': n = std::snprintf(buf, sizeof buf, "%04d", c.year); break;
        case 'm': n = std::snprintf(buf, sizeof buf, "%02u", c.month); break;
        case 'd': n = std::snprintf(buf, sizeof buf, "%02u", c.day); break;
        case 'H': n = std::snprintf(buf, sizeof buf, "%02u", c.hour); break;
        case 'M': n = std::snprintf(buf, sizeof buf, "%02u", c.minute); break;
        case 'S': n = std::snprintf(buf, sizeof buf, "%02u", c.second); break;
        case 'f': n = std::snprintf(buf, sizeof buf, "%06u", c.micro); break;
        // The second '%' is already consumed, so "%%Y" gives the text "%Y" and not a year.
        case '%': buf[0] = '%'; n = 1; break;
        default: buf[0] = '%'; buf[1] = f; n = 2; break;
        }
        out.append(buf, std::size_t(n));
    }
    return out;
}

std::string count_text(std::int64_t n) {
    // Negating as unsigned also works for the smallest 64-bit value, whose magnitude has no signed
    // form.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 gets one before the 2 and
        // one before the 5. Testing i first prevents a leading comma in 123456.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace veltaro
