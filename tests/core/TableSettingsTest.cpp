/*
 * A text that is not wholly an integer gives the fallback 10, while one too large for int clamps
 * to 2147483647.
 */
#include <gtest/gtest.h>

#include "core/table/TableSettings.h"

using namespace veltaro;

TEST(TableSettings, CountTexts) {
    struct Case { const char* text; int expected; };
    const Case cases[] = {{"200", 200}, {" 25 ", 25}, {"+7", 7}, {"-3", -3}, {"", 10},
                          {"abc", 10},  {"2.5", 10},  {"10x", 10}, {"99999999999", 2147483647}};
    for (auto& c : cases) EXPECT_EQ(parse_table_count(c.text, 10), c.expected) << c.text;
}
