#include <gtest/gtest.h>

#include "core/table/SortKey.h"

using namespace veltaro;
using Texts = std::vector<std::string>;

namespace {

Texts sorted(const Texts& cells, bool descending) {
    Texts out;
    for (auto i : sorted_row_order(cells, descending)) out.push_back(cells[i]);
    return out;
}

} // namespace

TEST(SortKey, NumbersThenTextsThenEmpty) {
    const Texts cells = {"10", "9", "", "abc", "B", "2,5"};
    EXPECT_EQ(sorted(cells, false), (Texts{"2,5", "9", "10", "abc", "B", ""}));
    EXPECT_EQ(sorted(cells, true), (Texts{"", "B", "abc", "10", "9", "2,5"}));
    // 1,234.5 reads as 1.234.5: a text. Infinite values are numbers, nan is not.
    EXPECT_EQ(sorted({"1,234.5", "zz", "-inf", " 3 ", "inf", "nan", "   "}, false),
              (Texts{"-inf", " 3 ", "inf", "1,234.5", "nan", "zz", "   "}));
    // Date-time texts sort as texts, which is time order for this form.
    EXPECT_EQ(sorted({"2024-05-01 12:00:00", "2023-12-31 23:59:59"}, false),
              (Texts{"2023-12-31 23:59:59", "2024-05-01 12:00:00"}));
}

TEST(SortKey, StableInBothDirections) {
    // Equal keys (case and umlauts aside) keep their current order either way.
    const Texts cells = {"b", "Öl", "B", "a", "öl", "2.0", "2"};
    EXPECT_EQ(sorted(cells, false), (Texts{"2.0", "2", "a", "b", "B", "Öl", "öl"}));
    EXPECT_EQ(sorted(cells, true), (Texts{"Öl", "öl", "b", "B", "a", "2.0", "2"}));
}

TEST(SortState, EachColumnKeepsItsNextDirection) {
    SortState s;
    EXPECT_EQ(s.heading(0, "#"), "#");
    EXPECT_FALSE(s.take_click(0));
    EXPECT_EQ(s.heading(0, "#"), "# ▲");
    EXPECT_TRUE(s.take_click(0));
    EXPECT_EQ(s.heading(0, "#"), "# ▼");
    EXPECT_EQ(s.heading(1, "A"), "A");
    // A, then B, then A again: A descending.
    SortState t;
    EXPECT_FALSE(t.take_click(1));
    EXPECT_FALSE(t.take_click(2));
    EXPECT_TRUE(t.take_click(1));
    EXPECT_EQ(t.sorted_column(), 1u);
    EXPECT_TRUE(t.sorted_reverse());
    EXPECT_EQ(t.heading(2, "B"), "B");
    // Two columns with one heading are told apart by position.
    EXPECT_FALSE(t.take_click(3));
}
