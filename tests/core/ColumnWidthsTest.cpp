/*
 * Checks the widths given to table columns, first by the bare estimate and then through both table
 * layouts. The estimate takes the longest text among the heading and the first 100 rows, at 8 per
 * character plus 18, and keeps it between a floor of 90 and a cap. fit_column_widths then works on
 * a finished TableModel and may widen or narrow what building chose.
 */
#include <gtest/gtest.h>

#include "core/table/ColumnWidths.h"
#include "core/table/NormalTable.h"
#include "core/table/TransposedTable.h"
#include "support/ViewFixture.h"

using namespace veltaro;
using veltaro::test::numeric_view;
using veltaro::test::ramp;
using Names = std::vector<std::string>;

namespace {

const Translator de("de");
const std::string forty(40, 'x');

} // namespace

TEST(ColumnWidths, EstimateFormulaFloorAndCap) {
    std::vector<Names> rows(150, Names{"anything at all in the first column", "ab", "1.5"});
    rows[99][2] = std::string(20, '9');    // row 100 is looked at: 20 x 8 + 18
    rows[100][1] = std::string(30, 'z');   // row 101 is not
    const Names headings = {"#", "Speed", forty};
    // The first column takes the given 65 whatever its text. "Speed" needs 5 x 8 + 18 = 58 and is
    // raised to 90; had row 101 been read, it would be 258. The 40-character heading gives 338,
    // under the cap of 400.
    EXPECT_EQ(estimate_column_widths(headings, rows, 65, 400), (std::vector<int>{65, 90, 338}));
    EXPECT_EQ(estimate_column_widths(headings, rows, 65, 260), (std::vector<int>{65, 90, 260}));
    rows[0][1] = std::string(20, '9');
    // Without arguments the first column is 100 and the cap 220: 20 characters give 178, and 338
    // is cut to 220.
    EXPECT_EQ(estimate_column_widths(headings, rows), (std::vector<int>{100, 178, 220}));
    // Lengths count characters, not bytes: 11 characters, 22 bytes.
    EXPECT_EQ(estimate_column_widths({"#", "ÄÖÜäöüßÄÖÜä"}, {}, 65, 400), (std::vector<int>{65, 106}));
}

TEST(ColumnWidths, BuildingAndFittingPerView) {
    Dataset data({Column::floats("Time_s", ramp(30)), Column::floats(forty, ramp(30)), Column::floats("B", ramp(30))});
    TableSettings normal;
    normal.normal_scope = TableScope::AllColumns;
    TableModel n = populate_normal_table(numeric_view(data, "Time_s"), normal, {}, de);
    EXPECT_EQ(n.widths, (std::vector<int>{65, 90, 260, 90}));
    std::vector<ColumnFit> nf = fit_column_widths(n, TableMode::Normal);
    ASSERT_EQ(nf.size(), 4u);
    EXPECT_EQ(nf[0].width, 65);
    EXPECT_EQ(nf[0].align, CellAlign::Right);
    // The long heading needs 338; building stops at 260, while fitting allows up to 320.
    EXPECT_EQ(nf[2].width, 320);
    EXPECT_EQ(nf[2].align, CellAlign::Left);

    TableSettings transposed = normal;
    transposed.mode = TableMode::Transposed;
    transposed.transpose_scope = TableScope::AllColumns;
    TableModel t = populate_transposed_table(numeric_view(data, "Time_s"), transposed, {}, de);
    EXPECT_EQ(t.widths, (std::vector<int>{220, 110, 110, 110}));
    // Fitting lets time columns shrink to the estimate's floor of 90.
    std::vector<ColumnFit> tf = fit_column_widths(t, TableMode::Transposed);
    ASSERT_EQ(tf.size(), 4u);
    EXPECT_EQ(tf[0].width, 220);
    EXPECT_EQ(tf[0].align, CellAlign::Left);
    EXPECT_EQ(tf[1].width, 90);
    EXPECT_EQ(tf[1].align, CellAlign::Right);

    // A model that carries just a note has no columns to fit, so the list is empty.
    EXPECT_TRUE(fit_column_widths(note_only("no table"), TableMode::Normal).empty());
}
