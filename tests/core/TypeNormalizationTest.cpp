/*
 * Checks how text columns become numeric ones when a CSV has been loaded. A column is read in two
 * ways, directly and with a decimal comma, and is converted only if enough of its cells read as
 * numbers. The tests run CSVLoader::_normalize_types on whole datasets and then check the two
 * functions behind the decision with bare counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/CSVLoader.h"
#include "core/data/Dataset.h"
#include "core/data/TypeNormalization.h"
#include "support/ColumnMaker.h"
#include "support/ColumnTexts.h"

using namespace veltaro;
using veltaro::test::cells_of;
using veltaro::test::text_column;

namespace {

// The normalization works on a Dataset, so a single column is wrapped in one and taken out again.
Column normalized(const Column& c) {
    return CSVLoader::_normalize_types(Dataset(std::vector<Column>{c})).column(0);
}

} // namespace

TEST(NormalizeTypes, ExampleTable) {
    struct Case { Column input; Kind kind; std::vector<std::string> cells; };
    // The comma reading drops the grouping dot and turns the comma into the decimal point: 1.234,5
    // becomes 1234.5. One reading holds for the whole column, so 1.5 next to 2,5 becomes 15. Eight
    // readable cells of ten convert the column and turn the rest into missing cells; seven leave
    // it as text, and missing cells count in the total. Whole numbers with a missing cell among
    // them give Float instead of Integer.
    const Case cases[] = {
        {text_column("c", {"1,5", "2,25", "-0,75"}), Kind::Float, {"1.5", "2.25", "-0.75"}},
        {text_column("c", {"1.5", "2.25"}), Kind::Float, {"1.5", "2.25"}},
        {text_column("c", {"1.234,5", "2.000,25"}), Kind::Float, {"1234.5", "2000.25"}},
        {text_column("c", {"1,234", "5,5"}), Kind::Float, {"1.234", "5.5"}},
        {text_column("c", {"1.5", "2,5"}), Kind::Float, {"15", "2.5"}},
        {text_column("c", {"1.234", "1,5", "2,5", "3,5", "4,5"}), Kind::Float, {"1234", "1.5", "2.5", "3.5", "4.5"}},
        {text_column("c", {"10", "20", "30"}), Kind::Integer, {"10", "20", "30"}},
        {text_column("c", {"10", "20", "30", "40", std::nullopt}), Kind::Float, {"10", "20", "30", "40", "<NA>"}},
        {text_column("c", {"1", "2", "3", "4", "5", "6", "7", "a", "b", "c"}), Kind::Text,
         {"1", "2", "3", "4", "5", "6", "7", "a", "b", "c"}},
        {text_column("c", {" 12 ", "13 "}), Kind::Integer, {"12", "13"}},
        {text_column("c", {" a ", "1", "2"}), Kind::Text, {" a ", "1", "2"}},  // kept as it was, blanks included
        {text_column("c", {"1,5", "2,5", "3,5", "4,5", "5,5", "6,5", "7,5", "8,5", "x", "y"}), Kind::Float,
         {"1.5", "2.5", "3.5", "4.5", "5.5", "6.5", "7.5", "8.5", "<NA>", "<NA>"}},
        {text_column("c", {"1,5", "2,5", "3,5", "4,5", "5,5", "6,5", "7,5", std::nullopt, std::nullopt, std::nullopt}), Kind::Text,
         {"1,5", "2,5", "3,5", "4,5", "5,5", "6,5", "7,5", "<NA>", "<NA>", "<NA>"}},
        // A German date is not a number under the comma reading.
        {text_column("c", {"05.01.2024", "06.01.2024"}), Kind::Text, {"05.01.2024", "06.01.2024"}},
        {text_column("c", {"nan", "1", "2", "3", "4"}), Kind::Float, {"<NA>", "1", "2", "3", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cells_of(c.input).front());
        Column out = normalized(c.input);
        EXPECT_EQ(out.kind(), c.kind);
        EXPECT_EQ(cells_of(out), c.cells);
    }
}

TEST(NormalizeTypes, LeavesOtherColumnsAndEmptyDatasetsAlone) {
    // Only the text column may change its kind. The zeros and ones of the integer column and the
    // missing date-time must not lead to another reading.
    Dataset d(std::vector<Column>{Column::integers("i", {0, 1}), Column::bools("b", {1, 0}),
                                  Column::datetimes("t", {0, MISSING_DATETIME}), text_column("s", {"1", "2"})});
    Dataset out = CSVLoader::_normalize_types(d);
    EXPECT_EQ(out.column(0).kind(), Kind::Integer);
    EXPECT_EQ(out.column(1).kind(), Kind::Bool);
    EXPECT_EQ(out.column(2).kind(), Kind::DateTime);
    EXPECT_EQ(out.column(3).kind(), Kind::Integer);
    EXPECT_EQ(d.column(3).kind(), Kind::Text);  // the input is unchanged

    // With no cells no reading can reach the share, so the columns remain text, in line with
    // reaches_normalize_share(0, 0) being false.
    Dataset empty(std::vector<Column>{text_column("a", {}), text_column("b", {})});
    Dataset none = CSVLoader::_normalize_types(empty);
    EXPECT_EQ(none.row_count(), 0u);
    EXPECT_TRUE(none.column(0).is_text());
}

TEST(NormalizeTypes, ShareThresholdIsInclusive) {
    EXPECT_TRUE(reaches_normalize_share(8, 10));
    EXPECT_FALSE(reaches_normalize_share(7, 10));
    EXPECT_FALSE(reaches_normalize_share(0, 0));
    // The counts are the cells read directly, the cells read with a comma, and the total. On a tie
    // the direct reading wins. The counts 1, 2, 2 are those of the column 1.5 and 2,5 above, and 7
    // of 10 is too few for either reading.
    EXPECT_EQ(normalized_reading(5, 5, 5), NormalizedReading::Direct);
    EXPECT_EQ(normalized_reading(1, 2, 2), NormalizedReading::Comma);
    EXPECT_EQ(normalized_reading(7, 7, 10), NormalizedReading::None);
}
