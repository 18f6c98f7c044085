#include <gtest/gtest.h>

#include <cmath>

#include "core/data/Dataset.h"
#include "support/ColumnMaker.h"
#include "support/ColumnTexts.h"

using namespace veltaro;
using veltaro::test::cells_of;
using veltaro::test::text_column;

namespace {

// NaN equals nothing, not even itself, so a cell holding it has to be checked with std::isnan or
// as text.
const double NA = std::nan("");

// The labels 5 to 8 differ from the positions 0 to 3, so code that confuses the two gives visibly
// wrong results.
Dataset sample() {
    return Dataset(std::vector<Column>{Column::floats("x", {3.0, NA, 1.0, 2.0}), text_column("s", {"c", std::nullopt, "a", "b"}),
                                       Column::integers("n", {30, 0, 10, 20})},
                   {5, 6, 7, 8});
}

} // namespace

TEST(Dataset, SelectKeepsLabelsAndOrder) {
    Dataset d = sample();
    // Rows are chosen by position and both lists set the order: positions 2 and 0 carry the labels
    // 7 and 5.
    Dataset s = d.select({2, 0}, {"n", "x"});
    EXPECT_EQ(s.names(), (std::vector<std::string>{"n", "x"}));
    EXPECT_EQ(s.labels(), (std::vector<std::int64_t>{7, 5}));
    EXPECT_EQ(cells_of(s.column(0)), (std::vector<std::string>{"10", "30"}));
    EXPECT_EQ(d.select_mask({0, 1, 0, 1}).labels(), (std::vector<std::int64_t>{6, 8}));
    EXPECT_THROW(d.select({0}, {"missing"}), std::out_of_range);
}

TEST(Column, SliceIsTakeOfAStretch) {
    const Column columns[] = {Column::floats("x", {3.0, NA, 1.0, 2.0}), text_column("s", {"c", std::nullopt, "a", "b"}),
                              Column::integers("n", {30, 0, 10, 20}), Column::bools("b", {1, 0, 0, 1}),
                              Column::datetimes("t", {86'400'000'000, MISSING_DATETIME, 0, 1})};
    // The zero-length stretch {4, 0} starts one past the last row and still has to be accepted.
    const std::pair<std::size_t, std::size_t> stretches[] = {{0, 4}, {1, 2}, {3, 1}, {4, 0}, {0, 0}};
    for (const Column& c : columns) {
        for (auto [first, count] : stretches) {
            SCOPED_TRACE(c.name() + " " + std::to_string(first) + "+" + std::to_string(count));
            std::vector<std::size_t> rows(count);
            for (std::size_t i = 0; i < count; ++i) rows[i] = first + i;
            Column slice = c.slice(first, count);
            Column taken = c.take(rows);
            EXPECT_EQ(slice.kind(), taken.kind());
            EXPECT_EQ(slice.name(), taken.name());
            EXPECT_EQ(cells_of(slice), cells_of(taken));
        }
    }
}

TEST(Column, RowsOfALaterPartFollowAsTheyStand) {
    // A text cell of another kind keeps its own text form ("007", "1.50").
    TextColumnBuilder mixed;
    mixed.add_text("a");
    mixed.add(CellKind::Integer, "007");
    mixed.add_missing();
    mixed.add(CellKind::Float, "1.50");
    const Column columns[] = {Column::floats("x", {3.0, NA, 1.0, 2.0}), mixed.finish("s"),
                              Column::integers("n", {30, 0, 10, 20}), Column::bools("b", {1, 0, 0, 1}),
                              Column::datetimes("t", {86'400'000'000, MISSING_DATETIME, 0, 1})};
    for (const Column& c : columns) {
        for (std::size_t cut : {0, 1, 3, 4}) {
            SCOPED_TRACE(c.name() + " at " + std::to_string(cut));
            const Column joined = c.slice(0, cut).with_rows_of(c.slice(cut, c.size() - cut));
            EXPECT_EQ(joined.kind(), c.kind());
            EXPECT_EQ(joined.size(), c.size());
            EXPECT_EQ(cells_of(joined), cells_of(c));
            if (c.is_text())
                for (std::size_t r = 0; r < c.size(); ++r) {
                    EXPECT_EQ(joined.cell_kind(r), c.cell_kind(r));
                    EXPECT_EQ(joined.text_at(r), c.text_at(r));
                }
        }
    }
}

TEST(Dataset, DropEmptyColumns) {
    Dataset d(std::vector<Column>{Column::floats("x", {1.0, NA, NA}), text_column("s", {std::nullopt, std::nullopt, "a"}),
                                  Column::floats("empty", {NA, NA, NA})});
    // A single value is enough to keep a column: "s" has one in its last row.
    Dataset cols = d.drop_empty_columns();
    EXPECT_EQ(cols.names(), (std::vector<std::string>{"x", "s"}));
}

TEST(Dataset, OnlyColumnsSharesTheNamedOnesInTheirOrder) {
    Dataset d = sample();
    Dataset kept = d.only_columns({"n", "missing", "x", "n"});
    EXPECT_EQ(kept.names(), (std::vector<std::string>{"x", "n"}));
    EXPECT_EQ(kept.labels(), d.labels());
    EXPECT_EQ(kept.labels().data(), d.labels().data());
    EXPECT_EQ(kept.column_ptr(1), d.column_ptr(2));
    Dataset none = d.only_columns({});
    EXPECT_EQ(none.column_count(), 0u);
    EXPECT_EQ(none.row_count(), 4u);
}

TEST(Dataset, ForwardFillTakesTheNearestEarlierValue) {
    std::vector<double> v{NA, 1.0, NA, NA, 3.0, NA};
    forward_fill(v);
    EXPECT_TRUE(std::isnan(v[0]));
    // Index 0 is left out because its NaN would make the vectors unequal.
    EXPECT_EQ((std::vector<double>(v.begin() + 1, v.end())), (std::vector<double>{1.0, 1.0, 1.0, 3.0, 3.0}));
}

TEST(Dataset, CoercionsAndShares) {
    Column t = text_column("t", {"1", "2.5", "x", std::nullopt});
    Column n = numeric_coercion(t);
    EXPECT_EQ(n.kind(), Kind::Float);
    EXPECT_EQ(cells_of(n), (std::vector<std::string>{"1", "2.5", "<NA>", "<NA>"}));
    EXPECT_EQ(valid_share(n), 0.5);
    EXPECT_EQ(numeric_coercion(text_column("w", {"1", "2"})).kind(), Kind::Integer);
    EXPECT_FALSE(valid_share(text_column("e", {})));
    // Without rows there is no share, so even a threshold of 0.0 is not reached.
    EXPECT_FALSE(share_reaches(text_column("e", {}), 0.0));

    // "05.01.2024" is read day first, as 5 January; a time without a date becomes missing.
    Column when = datetime_coercion(text_column("d", {"2024-05-01 12:30", "05.01.2024", "12:00", std::nullopt}));
    EXPECT_EQ(cells_of(when), (std::vector<std::string>{"2024-05-01 12:30:00", "2024-01-05 00:00:00", "<NA>", "<NA>"}));
}

TEST(FormatCell, ByKind) {
    DateTimeUs t = *make_datetime(2024, 5, 1, 12, 30);
    Dataset d(std::vector<Column>{Column::floats("f", {1234567.0, NA}), Column::integers("i", {1234567, 3}),
                                  Column::bools("b", {1, 0}), Column::datetimes("t", {t, t + 500000})});
    EXPECT_EQ(format_cell(d.column(0), 0), "1.23457e+06");
    EXPECT_EQ(format_cell(d.column(0), 1), "");
    EXPECT_EQ(format_cell(d.column(1), 0), "1234567");
    EXPECT_EQ(format_cell(d.column(2), 0), "True");
    EXPECT_EQ(format_cell(d.column(2), 1), "False");
    EXPECT_EQ(format_cell(d.column(3), 0), "2024-05-01 12:30:00");
    EXPECT_EQ(format_cell(d.column(3), 1), "2024-05-01 12:30:00.500000");
    EXPECT_EQ(text_form(d.column(0), 0), "1234567.0");
    EXPECT_FALSE(text_form(d.column(0), 1));
}

TEST(MakeUniqueNames, EmptyAndRepeatedNames) {
    // The second "a" takes "a.1", so the literal "a.1" after it has to move on to "a.1.1".
    EXPECT_EQ(make_unique_names({"a", "", "a", "a.1", "a", "A"}),
              (std::vector<std::string>{"a", "Unnamed: 1", "a.1", "a.1.1", "a.2", "A"}));
}

// The early end of a column that cannot reach the share must not change which
// columns are kept, nor the values of a kept one, wherever its failures lie.
TEST(DatetimeCoercionReaching, AgreesWithTheWholeCoercion) {
    auto dates = [](std::size_t rows, std::size_t failing, bool failures_first) {
        std::vector<std::optional<std::string>> texts(rows, std::string("28.02.2024 20:00:01"));
        for (std::size_t i = 0; i < failing; ++i) {
            const std::size_t at = failures_first ? i : rows - 1 - i;
            texts[at] = i % 2 ? std::optional<std::string>("20:00:00") : std::nullopt;
        }
        texts[rows / 2] = "2024-03-01";
        return text_column("d", texts);
    };
    const std::size_t big = 4 * PARALLEL_COERCION_ROWS;  // several ranges on several threads
    struct Case {
        Column column;
        bool kept;
    };
    const Case cases[] = {
        {dates(10, 2, true), true},             // exactly the share
        {dates(10, 3, true), false},
        {dates(big, big / 5, true), true},      // at the share, failures read first
        {dates(big, big / 5 + 1, true), false},
        {dates(big, big / 5 + 1, false), false}, // failures read last
        {dates(big, 0, false), true},
        {dates(big, big, true), false},
        {text_column("e", {}), false},
        {Column::floats("f", {1.0, 2.0}), false},
        {Column::datetimes("t", {0, MISSING_DATETIME}), false},
        {Column::datetimes("t", {0, 1, 2, 3, MISSING_DATETIME}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.name() + " of " + std::to_string(c.column.size()) + " rows");
        const Column whole = datetime_coercion(c.column);
        ASSERT_EQ(share_reaches(whole, 0.8), c.kept);
        const std::optional<Column> reaching = datetime_coercion_reaching(c.column, 0.8);
        ASSERT_EQ(reaching.has_value(), c.kept);
        if (reaching) {
            EXPECT_EQ(reaching->kind(), Kind::DateTime);
            EXPECT_EQ(reaching->name(), whole.name());
            EXPECT_EQ(reaching->int_values(), whole.int_values());
        }
    }
}
