#pragma once
// Parsing and text forms of single values. Every rule that turns text into a
// number or a date-time, or a value into text, lives here and nowhere else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltaro {

// Date-times are microseconds since 1970-01-01 00:00:00, without time zone.
using DateTimeUs = std::int64_t;
constexpr std::int64_t US_PER_SECOND = 1'000'000;
constexpr std::int64_t US_PER_DAY = 86'400LL * US_PER_SECOND;

struct ParsedNumber {
    double value = 0.0;
    // Written as a whole number without point or exponent that fits 64 bits.
    bool whole = false;
    std::int64_t integer = 0;
};

// Number forms accepted (surrounding ASCII blanks ignored):
//   [+-]digits            whole number (integer when it fits 64 bits)
//   [+-]digits.digits     [+-]digits.   [+-].digits
//   any of these with an exponent e/E[+-]digits
//   [+-]inf, [+-]infinity, nan (any case)
// Everything else (thousands separators, decimal commas, hex, words) is not a number.
std::optional<ParsedNumber> parse_number(std::string_view text);

// Date-time forms accepted (surrounding blanks ignored); they never depend on
// today's date or the locale:
//   YYYY-MM-DD                          ISO date (also YYYY/MM/DD)
//   YYYY-MM-DD[T ]HH:MM[:SS[.f...]]     ISO date-time, 1 to 9 fraction digits
//                                       (cut to microseconds), optional trailing
//                                       Z or +HH:MM / -HH:MM / +HHMM offset,
//                                       which is applied to give UTC
//   DD.MM.YYYY                          German day-first date (05.01.2024 = 5 January)
//   DD.MM.YYYY HH:MM[:SS[.f...]]        German day-first date-time
// Years run from 1 to 9999. A time of day alone is not a date-time (it would need
// today's date).
std::optional<DateTimeUs> parse_datetime(std::string_view text);

// Calendar helpers (proleptic Gregorian).
std::int64_t days_from_civil(int year, unsigned month, unsigned day);
struct CivilDateTime { int year; unsigned month, day, hour, minute, second; unsigned micro; };
CivilDateTime civil_from_us(DateTimeUs us);
std::optional<DateTimeUs> make_datetime(int year, unsigned month, unsigned day, unsigned hour = 0,
                                        unsigned minute = 0, unsigned second = 0, unsigned micro = 0);

// Text forms.
std::string float_text(double v);        // shortest round trip, "3.0", "1e-05", "1e+16"
std::string format_g6(double v);         // printf %.6g
std::string datetime_text(DateTimeUs us); // "YYYY-MM-DD HH:MM:SS[.ffffff]"
std::string time_of_day_text(std::int64_t us_of_day); // "HH:MM:SS"
// strftime-like for the few layouts the views need: %Y %m %d %H %M %S are understood.
std::string format_datetime(DateTimeUs us, std::string_view layout);

// Count text: "," as thousands separator in every language (12,345).
std::string count_text(std::int64_t n);

std::string_view trim(std::string_view s);

} // namespace veltaro
