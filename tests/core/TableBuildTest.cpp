/*
 * Builds the same small view under different table settings and checks that the mode decides the
 * headings and rows, while the translator passed in decides the language of headings and notes.
 */
#include <gtest/gtest.h>

#include "core/table/TableBuild.h"
#include "support/ViewFixture.h"

using namespace veltaro;
using veltaro::test::numeric_view;
using veltaro::test::ramp;

TEST(TableBuild, ModeChoosesTheView) {
    const Translator de("de");
    ActiveView view = numeric_view(Dataset({Column::floats("Time_s", ramp(5)), Column::floats("A", ramp(5))}), "Time_s");
    TableSettings s;
    EXPECT_EQ(build_table(view, s, {"A"}, de).headings.front(), "#");
    s.mode = TableMode::Transposed;
    TableModel t = build_table(view, s, {"A"}, de);
    EXPECT_EQ(t.headings.front(), "Messgröße");
    // Transposed puts a chosen column on a row, so {"A"} gives one row however many samples the
    // view has.
    EXPECT_EQ(t.rows.size(), 1u);

    EXPECT_EQ(invalid_range_table(s, de).note, "Transponiert | Ungültiger Bereich");
    EXPECT_FALSE(invalid_range_table(s, de).has_table());
    s.mode = TableMode::Normal;
    EXPECT_EQ(invalid_range_table(s, Translator("en")).note, "Normal view | Invalid range");

    // Nothing loaded: no table and no note.
    TableModel nothing = build_table(ActiveView{}, s, {}, de);
    EXPECT_FALSE(nothing.has_table());
    EXPECT_TRUE(nothing.note.empty());
}
