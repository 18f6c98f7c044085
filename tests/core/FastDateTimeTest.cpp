// The fixed-layout reading of date-time texts must give parse_datetime's
// answer for every text, in the layouts it reads itself and everywhere near them.
#include <gtest/gtest.h>

#include <string>

#include "core/data/FastDateTime.h"

using namespace veltaro;

namespace {

void expect_as_parse_datetime(const std::string& text) {
    EXPECT_EQ(fast_parse_datetime(text), parse_datetime(text)) << '"' << text << '"';
}

} // namespace

TEST(FastDateTime, LayoutsAndTheirEdgesReadAsTheGrammarReadsThem) {
    const char* texts[] = {
        // The layouts read at fixed positions.
        "28.02.2024", "28.02.2024 20:00", "28.02.2024 20:00:59", "2024-02-28", "2024/02/28", "2024-02-28 23:59",
        "2024-02-28T07:05:09", "2024-02-28t07:05:09", "2024/02/28 00:00:00",
        // Calendar and clock limits.
        "29.02.2024", "29.02.2023", "29.02.2000", "29.02.1900", "31.04.2024", "00.01.2024", "01.00.2024",
        "01.13.2024", "01.01.0000", "01.01.0001", "31.12.9999", "0000-01-01", "9999-12-31 23:59:59",
        "01.01.2024 24:00", "01.01.2024 23:60", "01.01.2024 23:59:60",
        // Near the layouts: other forms the grammar reads, or refuses.
        "28.02.2024T20:00:00", "28.02.2024  20:00", "2024-02-28  20:00:00", "2024-02/28", "2024/02-28",
        "2024-02-28 20:00Z", "2024-02-28 20:00:00Z", "2024-02-28T20:00:00+01:00", "28.02.2024 20:00:00.5",
        "28.02.2024 20:00:00,5", "28.02.2024 8:00", "8.2.2024", "28.2.2024 20:00", "2024-2-28", " 28.02.2024",
        "28.02.2024 ", "28.02.2024\t", "28.02.24", "28-02-2024", "2024.02.28", "28.02.2024 20.00",
        "28.02.2024 20:00:0", "28.02.2024 20:0x", "2x.02.2024", "28.02.20x4", "+028.02.2024", "", "12:30:00",
    };
    for (const char* t : texts) expect_as_parse_datetime(t);
}

TEST(FastDateTime, EverySingleCharacterChangeOfALayoutReadsAsTheGrammar) {
    const std::string layouts[] = {"28.02.2024 20:00:59", "2024-02-28T20:00:59", "2024/12/31 23:59", "01.01.2000"};
    const std::string replacements = "0129.-/: Tt+xZ\t";
    for (const std::string& layout : layouts) {
        for (std::size_t i = 0; i < layout.size(); ++i) {
            for (char r : replacements) {
                std::string changed = layout;
                changed[i] = r;
                expect_as_parse_datetime(changed);
            }
            expect_as_parse_datetime(layout.substr(0, i));
            expect_as_parse_datetime(std::string(layout).erase(i, 1));
        }
    }
}

// A date and a time read as one text without joining them give the joined
// text's reading, row after row: with the date read before or a new one, in
// or out of the calendar and the clock, of a fast layout or any other.
TEST(FastDateTime, ADateAndATimeReadAsTheirJoinedText) {
    const char* dates[] = {"28.02.2024", "28.02.2024", "29.02.2023", "29.02.2023", "2024-02-28", "2024/02/28",
                           "2024-02/28", "28.02.2024", "8.2.2024",   "28.02.24",   "",           "28.02.2025",
                           "28.02.2024 20:00", "31.12.9999", "01.01.0000", "28.02.2024"};
    const char* times[] = {"20:00:59", "20:00", "24:00:00", "23:60", "23:59:60", "07:05:09", "8:00", "20:00:00.5",
                           "", "20:00:0", "12:30:00Z", "2x:00", "00:00:00"};
    std::string scratch;
    for (std::size_t start = 0; start < std::size(times); ++start) {
        DateAndTimeMemo memo;
        for (const char* date : dates) {
            for (std::size_t k = 0; k < std::size(times); ++k) {
                const std::string time = times[(start + k) % std::size(times)];
                const std::string joined = std::string(date) + " " + time;
                EXPECT_EQ(fast_parse_date_and_time(date, time, memo, scratch), fast_parse_datetime(joined))
                    << '"' << joined << '"';
            }
        }
    }
}
