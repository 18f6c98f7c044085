/*
 * Checks how xlsx number formats are sorted into plain numbers, dates with or without a time, and
 * times of day. One test judges the text of a format code, the other a builtin id that comes
 * without any code.
 */
#include <gtest/gtest.h>

#include "core/data/xlsx/NumberFormats.h"

using namespace veltaro::xlsx;

TEST(NumberFormats, FormatCodesShowDatesOnlyThroughLettersOutsideLiterals) {
    struct Case { const char* code; NumberFormatKind kind; };
    // Letters in quotes, after a backslash or in a colour such as [Red] do not count, but the
    // bracketed [h] does. The letter m is a month on its own, as in "mmm", and minutes beside
    // hours or seconds, so "mm:ss.0" is a time. A code with both date and time parts is a
    // DateTime.
    const Case cases[] = {
        {"General", NumberFormatKind::Number},
        {"0.00", NumberFormatKind::Number},
        {"#,##0.00 \"days\"", NumberFormatKind::Number},
        {"0.0\\h", NumberFormatKind::Number},
        {"[Red][$-407]0.00", NumberFormatKind::Number},
        {"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", NumberFormatKind::Number},
        {"0.00E+00", NumberFormatKind::Number},
        {"yyyy-mm-dd", NumberFormatKind::DateTime},
        {"[$-407]DD.MM.YYYY", NumberFormatKind::DateTime},
        {"mmm", NumberFormatKind::DateTime},
        {"m/d/yy h:mm AM/PM", NumberFormatKind::DateTime},
        {"yyyy-mm-dd hh:mm:ss.000", NumberFormatKind::DateTime},
        {"hh:mm:ss", NumberFormatKind::TimeOfDay},
        {"[h]:mm:ss", NumberFormatKind::TimeOfDay},
        {"mm:ss.0", NumberFormatKind::TimeOfDay},
        {"h:mm AM/PM", NumberFormatKind::TimeOfDay},
    };
    for (const Case& c : cases) EXPECT_EQ(format_code_kind(c.code), c.kind) << c.code;
}

TEST(NumberFormats, BuiltinIds) {
    for (std::uint32_t id : {14u, 17u, 22u, 27u, 36u, 50u, 58u}) EXPECT_EQ(builtin_format_kind(id), NumberFormatKind::DateTime) << id;
    for (std::uint32_t id : {18u, 21u, 45u, 47u}) EXPECT_EQ(builtin_format_kind(id), NumberFormatKind::TimeOfDay) << id;
    // Ids such as 13, 23, 26, 37, 44, 48, 49 and 59 lie directly beside a date or time range and
    // catch a limit that is off by one.
    for (std::uint32_t id : {0u, 1u, 13u, 23u, 26u, 37u, 44u, 48u, 49u, 59u, 164u}) EXPECT_EQ(builtin_format_kind(id), NumberFormatKind::Number) << id;
}
