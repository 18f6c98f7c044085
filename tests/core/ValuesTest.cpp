/*
 * Checks the conversions between single values and their texts. One half formats counts,
 * floating-point numbers, date-times and times of day; the other half parses numbers and
 * date-times and returns an empty optional for a text it refuses. The functions keep no state
 * between calls, so the tests are mostly tables of input and expected result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/Values.h"

using namespace veltaro;

TEST(CountText, GroupsThousandsWithComma) {
    EXPECT_EQ(count_text(0), "0");
    EXPECT_EQ(count_text(999), "999");
    EXPECT_EQ(count_text(12345), "12,345");
    EXPECT_EQ(count_text(1234567), "1,234,567");
    EXPECT_EQ(count_text(-1234), "-1,234");
}

TEST(FormatG6, MatchesPrintfG) {
    // Six significant digits, without trailing zeros. 999999.5 rounds up to seven digits before
    // the point and therefore switches to the exponent form, while 123456 just fits. On the small
    // side 0.0001 is still written out and 0.00001234 is not.
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},           {12.345678, "12.3457"}, {1234.5, "1234.5"},   {123456.0, "123456"},
        {1234567.0, "1.23457e+06"}, {999999.5, "1e+06"}, {0.0001, "0.0001"}, {0.00001234, "1.234e-05"},
        {HUGE_VAL, "inf"},    {-HUGE_VAL, "-inf"},    {-0.5, "-0.5"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(format_g6(v), text) << v;
}

TEST(FloatText, ShortestRoundTripWithPointZeroAndExponentBounds) {
    // The text has as few digits as still read back to the same number, and .0 marks a whole value
    // as floating-point. The exponent form starts at 1e16 and at 1e-05; 1e15 and 0.0001, just
    // inside these bounds, are written out.
    const std::pair<double, const char*> cases[] = {
        {3.0, "3.0"},    {0.1, "0.1"},     {1e-05, "1e-05"},   {0.0001, "0.0001"}, {1e16, "1e+16"},
        {1e15, "1000000000000000.0"}, {-2.5, "-2.5"}, {123456.789, "123456.789"}, {0.0, "0.0"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(float_text(v), text) << v;
}

TEST(DatetimeText, FractionOnlyWhenPresent) {
    DateTimeUs noon = *make_datetime(2024, 5, 1, 12, 30, 0);
    EXPECT_EQ(datetime_text(noon), "2024-05-01 12:30:00");
    // DateTimeUs counts microseconds, so adding 500000 is half a second. A fraction is shown with
    // six digits, which keeps the zeros in .000001.
    EXPECT_EQ(datetime_text(noon + 500000), "2024-05-01 12:30:00.500000");
    EXPECT_EQ(datetime_text(noon + 1), "2024-05-01 12:30:00.000001");
    EXPECT_EQ(time_of_day_text((12 * 3600 + 5 * 60 + 9) * US_PER_SECOND), "12:05:09");
}

TEST(ParseNumber, AcceptedAndRejectedForms) {
    struct Case { const char* text; std::optional<double> value; bool whole; };
    // The flag whole needs plain digits that fit a signed 64-bit integer. So 5. is not whole
    // despite its value, and 9223372036854775808, one above the largest such integer, is still
    // accepted but as a floating-point number. Blanks around the number are ignored, blanks inside
    // are not. A decimal comma is refused here.
    const Case cases[] = {
        {"42", 42, true},     {"-42", -42, true},   {"+42", 42, true},    {" 7 ", 7, true},
        {"1.5", 1.5, false},  {".5", 0.5, false},   {"5.", 5, false},     {"-1e3", -1000, false},
        {"2E-2", 0.02, false}, {"inf", HUGE_VAL, false}, {"-Infinity", -HUGE_VAL, false},
        {"-9223372036854775808", -9223372036854775807.0 - 1, true},
        {"9223372036854775808", 9223372036854775808.0, false},
        {"1,5", std::nullopt, false}, {"1 000", std::nullopt, false}, {"", std::nullopt, false},
        {".", std::nullopt, false},   {"1e", std::nullopt, false},    {"0x10", std::nullopt, false},
        {"abc", std::nullopt, false}, {"--1", std::nullopt, false},   {"1.2.3", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = parse_number(c.text);
        ASSERT_EQ(p.has_value(), c.value.has_value());
        // For a refused text both sides are empty at this point, and there is no value to compare.
        if (!p) continue;
        EXPECT_EQ(p->value, *c.value);
        EXPECT_EQ(p->whole, c.whole);
    }
    // NaN is not equal to itself, so it cannot be a row of the table above and is tested with
    // isnan.
    auto nan = parse_number("NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->value));
}

TEST(ParseDatetime, AcceptedAndRejectedForms) {
    auto dt = [](int y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0, unsigned us = 0) {
        return make_datetime(y, mo, d, h, mi, s, us);
    };
    // Digits beyond the microsecond are cut off: .123456789 gives 123456, where rounding would
    // give 123457. A short fraction is filled up, so .25 is 250000. Dates must exist in the
    // calendar, which accepts 29.02.2024 and refuses 2023-02-29, and a time without a date is not
    // enough.
    const std::pair<const char*, std::optional<DateTimeUs>> cases[] = {
        {"2024-01-05", dt(2024, 1, 5)},
        {"2024-01-05T12:30", dt(2024, 1, 5, 12, 30)},
        {"2024-01-05 12:30:15", dt(2024, 1, 5, 12, 30, 15)},
        {"2024-01-05 12:30:15.25", dt(2024, 1, 5, 12, 30, 15, 250000)},
        {"2024-01-05T12:30:15.123456789", dt(2024, 1, 5, 12, 30, 15, 123456)},
        {"05.01.2024", dt(2024, 1, 5)},
        {"05.01.2024 08:00", dt(2024, 1, 5, 8)},
        {"29.02.2024", dt(2024, 2, 29)},
        {"12:30:00", std::nullopt},
        {"31.02.2024", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-01-05 25:00", std::nullopt},
        {"hello", std::nullopt},
        {"", std::nullopt},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(parse_datetime(text), expected) << text;
}
