#include <gtest/gtest.h>

#include "core/data/Values.h"

using namespace veltaro;

TEST(CountText, GroupsThousandsWithComma) {
    EXPECT_EQ(count_text(0), "0");
    EXPECT_EQ(count_text(999), "999");
    EXPECT_EQ(count_text(12345), "12,345");
    EXPECT_EQ(count_text(1234567), "1,234,567");
    EXPECT_EQ(count_text(-1234), "-1,234");
}
