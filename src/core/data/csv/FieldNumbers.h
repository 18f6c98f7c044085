#pragma once
// Both number readings of one CSV field in a single look at its bytes: the
// direct reading (parse_number) and the comma reading (comma_reading of the
// trimmed text). Fields of the plain shapes that fill measurement files,
// "-12", "12.5", "12,5", are read here without the general parsers; every
// other field goes to them. The results are the same either way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Values.h"

namespace veltaro {

struct FieldNumbers {
    std::optional<ParsedNumber> direct;
    std::optional<ParsedNumber> comma;
};

FieldNumbers field_numbers(std::string_view field, std::string& scratch);

// A field of the plain shape, [sign] digits [("." | ",") digits] with nothing
// around them and at most PLAIN_MAX_DIGITS digits, taken apart: its digits
// summed as one whole number, and where its point stood. The column builder
// reads such fields inline (they fill measurement files) and leaves every
// other field to field_numbers().
struct PlainNumber {
    static constexpr std::size_t MAX_DIGITS = 18;  // always fit a 64-bit integer
    std::uint64_t digits = 0;                      // all digits, the point left out
    std::uint32_t fraction_digits = 0;
    char point = 0;                                // '.', ',' or 0 for a whole number
    bool negative = false;

    // The whole number of the digits, with the sign.
    std::int64_t whole() const { return negative ? -std::int64_t(digits) : std::int64_t(digits); }
    // The digits as a decimal fraction with the point where it stood; exactly
    // what fast_float gives for the field's text. `field` is the text read.
    double fraction(std::string_view field) const {
        // Every integer up to 2^53 is a double exactly, and so is each power of
        // ten in the table: the one rounding of the division then gives the
        // correctly rounded value, which is what fast_float gives.
        if (digits > (std::uint64_t(1) << 53)) return long_fraction(field);
        const double value = double(digits) / EXACT_POWERS_OF_TEN[fraction_digits];
        return negative ? -value : value;
    }

private:
    static constexpr double EXACT_POWERS_OF_TEN[MAX_DIGITS + 1] = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // fraction() of more digits than a double holds exactly.
    double long_fraction(std::string_view field) const;
};

// Whether `field` has the plain shape; fills `out` when it has.
inline bool read_plain_number(std::string_view field, PlainNumber& out) {
    // The digits are summed as they are passed; the sum wraps past 18 digits,
    // and is used only when there are no more.
    const char* p = field.data();
    const char* const end = p + field.size();
    if (p == end) return false;
    out.negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* const int_first = p;
    std::uint64_t sum = 0;
    auto digit = [](char c) { return unsigned(c) - unsigned('0'); };
    for (; p != end && digit(*p) < 10; ++p) sum = sum * 10 + digit(*p);
    const auto int_digits = std::size_t(p - int_first);
    if (int_digits == 0 || int_digits > PlainNumber::MAX_DIGITS) return false;
    out.point = 0;
    out.fraction_digits = 0;
    if (p != end) {
        const char point = *p;
        if (point != '.' && point != ',') return false;
        const char* const frac_first = ++p;
        for (; p != end && digit(*p) < 10; ++p) sum = sum * 10 + digit(*p);
        const auto frac_digits = std::size_t(p - frac_first);
        const bool plain = p == end && frac_digits != 0 && int_digits + frac_digits <= PlainNumber::MAX_DIGITS;
        if (!plain) return false;
        out.point = point;
        out.fraction_digits = std::uint32_t(frac_digits);
    }
    out.digits = sum;
    return true;
}

} // namespace veltaro
