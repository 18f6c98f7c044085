/*
 * Checks the transposed view of a table, where the quantities run down the rows and the sampled
 * points of the time line run across the columns. The tests go from a single header text, through
 * the choice of points and of quantities, to the finished model with its cells, widths, alignments
 * and note. The helpers fill the settings and build a dataset with a text and a date-time column
 * beside the numeric ones. When no table can be built, the model carries a note in its place,
 * which the last test checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/table/TransposedTable.h"
#include "support/ViewFixture.h"

using namespace veltaro;
using veltaro::test::make_view;
using veltaro::test::numeric_view;
using veltaro::test::ramp;
using Names = std::vector<std::string>;

namespace {

const Translator de("de");
const double NaN = std::nan("");

// The defaults of 200 points and a step of 10 come back in the expected note as "57/200" and
// "Schrittweite 10".
TableSettings trans(TableScope scope, int points = 200, int step = 10) {
    TableSettings s;
    s.mode = TableMode::Transposed;
    s.transpose_scope = scope;
    s.points = points;
    s.step = step;
    return s;
}

// Drops the heading of the quantity column, so that only the point headers are compared. The list
// must not be empty, or begin() + 1 would lie past its end.
Names tail(const Names& headings) { return Names(headings.begin() + 1, headings.end()); }

// Speed and Flag are numeric, Name text, Stamp a date-time.
Dataset mixed(std::size_t rows) {
    // The result is dereferenced without a check, so the parts must form a valid date.
    std::vector<DateTimeUs> stamps(rows, *make_datetime(2024, 5, 1, 12));
    TextColumnBuilder names;
    for (std::size_t i = 0; i < rows; ++i) names.add_text("a rather long text cell");
    // Time_s is 0 in every row, so a time line made from it never advances; the test of the cells
    // needs that to get a single point.
    return Dataset({Column::integers("Time_s", std::vector<std::int64_t>(rows, 0)), Column::floats("Speed", ramp(rows, 2.5)),
                    names.finish("Name"), Column::bools("Flag", std::vector<std::uint8_t>(rows, 1)),
                    Column::datetimes("Stamp", stamps)});
}

} // namespace

TEST(TimeHeader, MissingDateTimeAndTextForms) {
    const DateTimeUs t = *make_datetime(2024, 3, 7, 14, 5, 9, 700000);
    // The second argument is the row to format, the third the zero-based position of the header.
    // The 700000 microseconds are cut off, not rounded up to 14:05:10.
    EXPECT_EQ(format_time_header(Column::datetimes("t", {t, MISSING_DATETIME}), 0, 4), "07.03 14:05:09");
    // A missing value takes its number from the position, not from the row: row 1 at position 2
    // gives "t3", and row 2 at position 0 further down gives "t1".
    EXPECT_EQ(format_time_header(Column::datetimes("t", {t, MISSING_DATETIME}), 1, 2), "t3");
    EXPECT_EQ(format_time_header(Column::integers("x", {10}), 0, 0), "10");
    // A whole float keeps one decimal, which tells it from the integer 10 in the check before.
    EXPECT_EQ(format_time_header(Column::floats("x", {10.0, 0.25, NaN}), 0, 0), "10.0");
    EXPECT_EQ(format_time_header(Column::floats("x", {10.0, 0.25, NaN}), 1, 0), "0.25");
    EXPECT_EQ(format_time_header(Column::floats("x", {10.0, 0.25, NaN}), 2, 0), "t1");
}

TEST(TransposedTable, HeadersFollowTheSampledPoints) {
    const DateTimeUs start = *make_datetime(2024, 3, 7, 14, 5, 0);
    struct Case { const char* what; Column timeline; const char* mode; const char* x; int step; Names headers; };
    std::vector<DateTimeUs> every_second, none(3, MISSING_DATETIME);
    for (int i = 0; i < 25; ++i) every_second.push_back(start + i * US_PER_SECOND);
    // Two points one after the other after a gap carry one header and stay two columns.
    std::vector<DateTimeUs> gap = {start, start + 60 * US_PER_SECOND, start + 60 * US_PER_SECOND + 500000,
                                   start + 61 * US_PER_SECOND};
    // With 25 rows a second apart and a step of 10, rows 0, 10 and 20 are taken, and the last four
    // seconds reach no further step. In the gap case the points at 60, 60.5 and 61 seconds lie
    // closer together than the step, yet each stays a column.
    const Case cases[] = {
        {"date-times", Column::datetimes("t", every_second), "datetime", "Datum", 10,
         {"07.03 14:05:00", "07.03 14:05:10", "07.03 14:05:20"}},
        {"no date-time at all", Column::datetimes("t", none), "datetime", "Datum", 10, {"t1", "t2", "t3"}},
        {"repeated header", Column::datetimes("t", gap), "datetime", "Datum", 10,
         {"07.03 14:05:00", "07.03 14:06:00", "07.03 14:06:00", "07.03 14:06:01"}},
        {"whole numbers", Column::integers("Time_s", {0, 5, 10, 15, 20}), "numeric", "Time_s", 10, {"0", "10", "20"}},
        {"floats", Column::floats("Time_s", ramp(21)), "numeric", "Time_s", 10, {"0.0", "10.0", "20.0"}},
        {"row steps, missing value", Column::floats("SampleIndex", {0, 1, NaN}), "numeric", "SampleIndex", 1,
         {"0.0", "1.0", "t3"}},
    };
    for (auto& c : cases) {
        // The quantity is as long as the time line, so that each sampled row has a value.
        Dataset data({Column::floats("A", ramp(c.timeline.size()))});
        ActiveView view = make_view(data, c.timeline, c.mode, c.x);
        TableModel m = populate_transposed_table(view, trans(TableScope::AllColumns, 200, c.step), {}, de);
        // Must stop here on failure, because the checks below dereference the table and read the
        // first heading.
        ASSERT_TRUE(m.has_table()) << c.what;
        EXPECT_EQ(m.headings.front(), "Messgröße");
        EXPECT_EQ(tail(m.headings), c.headers) << c.what;
        EXPECT_EQ(m.table->column_count(), c.headers.size() + 1) << c.what;
    }
}

TEST(TransposedTable, ScopesPickTheQuantities) {
    Dataset data = mixed(4);
    struct Case { TableScope scope; Names selected; Names quantities; };
    // PlotColumns keeps the order of the selection, not that of the dataset, and lets a selected
    // text column through; with nothing selected it falls back to the numeric columns. The other
    // two scopes ignore the selection.
    const Case cases[] = {
        {TableScope::PlotColumns, {"Name", "Speed"}, {"Name", "Speed"}},
        {TableScope::PlotColumns, {}, {"Time_s", "Speed", "Flag"}},
        {TableScope::AllNumeric, {"Name"}, {"Time_s", "Speed", "Flag"}},
        {TableScope::AllColumns, {"Name"}, {"Time_s", "Speed", "Name", "Flag", "Stamp"}},
        {TableScope::AllColumns, {}, {"Time_s", "Speed", "Name", "Flag", "Stamp"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(get_transposed_base_columns(data, c.scope, c.selected), c.quantities) << int(c.scope);
}

TEST(TransposedTable, RowsCellsWidthsAndNote) {
    Dataset data = mixed(570);
    TableModel m = populate_transposed_table(numeric_view(data, "Time_s"), trans(TableScope::AllColumns, 200, 1), {}, de);
    ASSERT_TRUE(m.has_table());
    // A time line that stands still reaches the threshold once: one point.
    EXPECT_EQ(m.headings, (Names{"Messgröße", "0"}));
    // A whole float in a cell is written "0", whereas as a column header the same value would read
    // "0.0".
    EXPECT_EQ(m.rows, (std::vector<Names>{{"▶ Time_s", "0"},
                                           {"▶ Speed", "0"},
                                           {"▶ Name", "a rather long text cell"},
                                           {"▶ Flag", "True"},
                                           {"▶ Stamp", "2024-05-01 12:00:00"}}));
    EXPECT_EQ(m.widths, (std::vector<int>{220, 140}));
    EXPECT_EQ(m.alignments, (std::vector<CellAlign>{CellAlign::Left, CellAlign::Right}));

    Dataset rising({Column::floats("Time_s", ramp(570)), Column::floats("Speed", ramp(570, 0.25)),
                    Column::integers("Count", std::vector<std::int64_t>(570, 1234567))});
    // Rows 0 to 569 at a step of 10 give the points 0, 10 and so on up to 560, which are the 57 in
    // the note.
    TableModel r = populate_transposed_table(numeric_view(rising, "Time_s"), trans(TableScope::PlotColumns), {}, de);
    EXPECT_EQ(r.note, "Transponiert | nur Diagrammwerte | 3 Messgrößen | 57/200 Zeitpunkte | "
                      "Schrittweite 10 Sekunden | Bereich: voller Bereich");
    // Row 1 is Speed and column 2 the second point, dataset row 10: 10 * 0.25 = 2.5.
    EXPECT_EQ(r.rows[1][2], "2.5");
    // Whole numbers stay whole beside floating-point quantities.
    EXPECT_EQ(r.rows[2][1], "1234567");
    // The stored table has the same layout as the texts: column 2 is the second point, cell 2 the
    // quantity Count.
    EXPECT_EQ(r.table->column(2).cell(2).integer, 1234567);
    EXPECT_EQ(r.widths[1], 110);
}

TEST(TransposedTable, NotesInPlaceOfTheTable) {
    // The one column is text and has no rows. With nothing selected no quantity is left, and the
    // note about the columns wins over the one about missing data.
    ActiveView view = make_view(Dataset({TextColumnBuilder().finish("Name")}), Column::floats("x", {}),
                                "numeric", "Time_s");
    TableModel empty_text = populate_transposed_table(view, trans(TableScope::PlotColumns), {}, de);
    EXPECT_FALSE(empty_text.has_table());
    EXPECT_EQ(empty_text.note, "Transponiert | Keine passenden Spalten verfügbar");

    // The rows, their numbers and the time line describe the same entries, so they are emptied
    // together. Time_s stays in the dataset, which gives a quantity and leads to the note about
    // the range.
    ActiveView no_rows = numeric_view(Dataset({Column::floats("Time_s", ramp(3))}), "Time_s");
    no_rows.rows.clear();
    no_rows.row_numbers.clear();
    no_rows.timeline = Column::floats("Time_s", {});
    no_rows.range_text = std::string(INVALID_RANGE_TOKEN);
    TableModel m = populate_transposed_table(no_rows, trans(TableScope::AllColumns), {}, Translator("en"));
    EXPECT_FALSE(m.has_table());
    EXPECT_EQ(m.note, "Transposed | No data in range invalid range");
}
