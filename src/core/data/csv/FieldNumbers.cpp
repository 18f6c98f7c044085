#include "core/data/csv/FieldNumbers.h"

#include <fast_float/fast_float.h>

#include "core/data/TypeNormalization.h"

namespace veltaro {

namespace {

ParsedNumber whole_number(std::int64_t v) { return ParsedNumber{double(v), true, v}; }

} // namespace

double PlainNumber::long_fraction(std::string_view field) const {
    double value = 0.0;
    const char* const end = field.data() + field.size();
    const char* const number_first = field.front() == '+' ? field.data() + 1 : field.data();
    fast_float::from_chars_advanced(number_first, end, value,
                                    fast_float::parse_options(fast_float::chars_format::general, point));
    return value;
}

FieldNumbers field_numbers(std::string_view field, std::string& scratch) {
    PlainNumber plain;
    if (!read_plain_number(field, plain))
        return FieldNumbers{parse_number(field), comma_reading(trim(field), scratch)};
    if (plain.point == 0) {
        const ParsedNumber n = whole_number(plain.whole());
        return FieldNumbers{n, n};  // no point and no comma: both readings agree
    }
    const ParsedNumber fraction{plain.fraction(field), false, 0};
    if (plain.point == ',') return FieldNumbers{std::nullopt, fraction};  // a comma is never a number as written
    // With a point: a fraction as written; the comma reading drops the point.
    return FieldNumbers{fraction, whole_number(plain.whole())};
}

} // namespace veltaro
