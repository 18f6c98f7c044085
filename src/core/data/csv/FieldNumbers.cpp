#include "core/data/csv/FieldNumbers.h"

#include <fast_float/fast_float.h>

#include "core/data/TypeNormalization.h"

namespace veltaro {

namespace {

// Up to 18 digits always fit a 64-bit integer.
constexpr std::size_t MAX_PLAIN_DIGITS = 18;
// Every integer up to 2^53 is a double exactly.
constexpr std::int64_t MAX_EXACT_INTEGER = std::int64_t(1) << 53;
// 10^0 .. 10^18, each a double exactly.
constexpr double EXACT_POWERS_OF_TEN[MAX_PLAIN_DIGITS + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                                              1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                                              1e14, 1e15, 1e16, 1e17, 1e18};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

ParsedNumber whole_number(std::int64_t magnitude, bool negative) {
    std::int64_t v = negative ? -magnitude : magnitude;
    return ParsedNumber{double(v), true, v};
}

FieldNumbers general_readings(std::string_view field, std::string& scratch) {
    return FieldNumbers{parse_number(field), comma_reading(trim(field), scratch)};
}

} // namespace

FieldNumbers field_numbers(std::string_view field, std::string& scratch) {
    // The plain shapes: [sign] digits [("." | ",") digits], nothing around them.
    // The digits are summed as they are passed; the sum wraps past 18 digits,
    // and is used only when there are no more.
    const char* p = field.data();
    const char* const end = p + field.size();
    if (p == end) return general_readings(field, scratch);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* int_first = p;
    std::uint64_t sum = 0;
    for (; p != end && is_digit(*p); ++p) sum = sum * 10 + std::uint64_t(*p - '0');
    std::size_t int_digits = std::size_t(p - int_first);
    if (int_digits == 0 || int_digits > MAX_PLAIN_DIGITS) return general_readings(field, scratch);
    if (p == end) {
        ParsedNumber n = whole_number(std::int64_t(sum), negative);
        return FieldNumbers{n, n};  // no point and no comma: both readings agree
    }
    char point = *p;
    if (point != '.' && point != ',') return general_readings(field, scratch);
    const char* frac_first = ++p;
    for (; p != end && is_digit(*p); ++p) sum = sum * 10 + std::uint64_t(*p - '0');
    std::size_t frac_digits = std::size_t(p - frac_first);
    if (p != end || frac_digits == 0 || int_digits + frac_digits > MAX_PLAIN_DIGITS)
        return general_readings(field, scratch);

    // The digits as a decimal fraction, with this field's point or comma as its point.
    const auto all_digits = std::int64_t(sum);
    double value = 0.0;
    if (all_digits <= MAX_EXACT_INTEGER) {
        // Both operands are exact doubles, so the one rounding of the division
        // gives the correctly rounded value, which is what fast_float gives.
        value = double(all_digits) / EXACT_POWERS_OF_TEN[frac_digits];
        if (negative) value = -value;
    } else {
        const char* number_first = *field.data() == '+' ? int_first : field.data();
        fast_float::from_chars_advanced(number_first, end, value,
                                        fast_float::parse_options(fast_float::chars_format::general, point));
    }
    ParsedNumber fraction{value, false, 0};
    if (point == ',') return FieldNumbers{std::nullopt, fraction};  // a comma is never a number as written
    // With a point: a fraction as written; the comma reading drops the point.
    return FieldNumbers{fraction, whole_number(all_digits, negative)};
}

} // namespace veltaro
