/*
 * Checks the table of the normal view: which columns get_normal_view_columns() picks, and what
 * populate_normal_table() makes of an ActiveView and TableSettings. A view joins a Dataset, a time
 * line and the rows in range; the table samples those rows by step and point limit and yields
 * headings, cell texts, a typed Dataset for the export and a note. Where no columns or rows are
 * left to show, has_table() is false and the note says why.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/table/NormalTable.h"
#include "support/ViewFixture.h"

using namespace veltaro;
using veltaro::test::make_view;
using veltaro::test::numeric_view;
using veltaro::test::ramp;
using Names = std::vector<std::string>;

namespace {

const Translator de("de");

Dataset numbered(const Names& names, std::size_t rows = 3) {
    std::vector<Column> cols;
    for (auto& n : names) cols.push_back(Column::floats(n, ramp(rows)));
    return Dataset(std::move(cols));
}

// Sets the scope alone; step and points keep their defaults, on which the notes tested below
// depend.
TableSettings scope(TableScope normal_scope) {
    TableSettings s;
    s.normal_scope = normal_scope;
    return s;
}

std::vector<std::string> column_texts(const TableModel& m, std::size_t c) {
    std::vector<std::string> out;
    for (auto& row : m.rows) out.push_back(row[c]);
    return out;
}

} // namespace

TEST(NormalViewColumns, ScopeAndTimelineExtras) {
    const Names log = {"Time_s", "Time_rel", "A", "B", "C"};
    const Names combined = {"Datum", "Zeit", "Date", "Time", "SampleIndex", "Speed"};
    constexpr TableScope plot = TableScope::PlotColumns, all = TableScope::AllColumns;
    struct Case { const char* what; Names source; TableScope scope; Names selected; const char* x; Names expected; };
    // With a selection, the X column and its relative time are put in front, unless the X column
    // is already selected: then the selection stays as it is, without Time_rel. "time_s" matches
    // no column and adds nothing. The combined X name is no single column; it brings in Date, Time
    // and SampleIndex, but neither Datum nor Zeit.
    const Case cases[] = {
        {"time line and its relative time lead the selection", log, plot, {"B", "C"}, "Time_s",
         {"Time_s", "Time_rel", "B", "C"}},
        {"time line already selected: nothing added", log, plot, {"Time_s", "B"}, "Time_s", {"Time_s", "B"}},
        {"names compare with case", log, plot, {"B"}, "time_s", {"B"}},
        {"no selection shows all columns", log, plot, {}, "Time_s", log},
        {"all columns, no repeats", log, all, {"B"}, "Time_s", log},
        // The normal view has no numeric scope: all its columns.
        {"numeric scope", log, TableScope::AllNumeric, {"B"}, "Time_s", log},
        {"combined date and time", combined, plot, {"Speed"}, "[Automatisch] Datum + Zeit",
         {"Date", "Time", "SampleIndex", "Speed"}},
        {"no dataset", {}, plot, {"B"}, "Time_s", {}},
    };
    for (auto& c : cases) EXPECT_EQ(get_normal_view_columns(c.source, c.scope, c.selected, c.x), c.expected) << c.what;
}

TEST(NormalTable, RowsCellsAndRawValues) {
    // Rows labelled 100..199 of a longer source: "#" shows label + 1.
    std::vector<double> speed = ramp(300, 0.5);
    // Row 101 is the second row of the view, so the gap shows as an empty cell there and as a
    // missing value in the raw table.
    speed[101] = std::nan("");
    Dataset data({Column::floats("Time_s", ramp(300)), Column::floats("Speed", speed),
                  Column::integers("Count", std::vector<std::int64_t>(300, 1234567)),
                  Column::floats("Big", std::vector<double>(300, 1234567.0))});
    std::vector<std::size_t> rows;
    for (std::size_t r = 100; r < 200; ++r) rows.push_back(r);
    Column timeline = data.find("Time_s")->take(rows);
    ActiveView view = make_view(data, timeline, "numeric", "Time_s", rows);

    TableSettings s = scope(TableScope::AllColumns);
    // Of the 100 rows in the view the first three are taken, one row apart.
    s.step = 1;
    s.points = 3;
    TableModel m = populate_normal_table(view, s, {}, de);
    ASSERT_TRUE(m.has_table());
    EXPECT_EQ(m.headings, (Names{"#", "Time_s", "Speed", "Count", "Big"}));
    EXPECT_EQ(column_texts(m, 0), (Names{"101", "102", "103"}));
    // Source row 101 is numbered 102. The integer is written in full, while the float of the same
    // value is shortened to six significant digits; the raw table keeps it exact.
    EXPECT_EQ(m.rows[1], (Names{"102", "101", "", "1234567", "1.23457e+06"}));
    EXPECT_EQ(m.alignments, (std::vector<CellAlign>{CellAlign::Right, CellAlign::Left, CellAlign::Left,
                                                    CellAlign::Left, CellAlign::Left}));
    EXPECT_EQ(m.widths[0], 65);
    EXPECT_EQ(m.widths[1], 90);
    // The raw table keeps typed values in sampled order, for the export.
    const Dataset& raw = *m.table;
    EXPECT_EQ(raw.names(), m.headings);
    EXPECT_EQ(raw.column(0).int_values(), (std::vector<std::int64_t>{101, 102, 103}));
    EXPECT_DOUBLE_EQ(raw.column(4).float_values()[0], 1234567.0);
    EXPECT_TRUE(raw.column(2).is_missing(1));
}

TEST(NormalTable, NoteCountsAndLabels) {
    struct Case { const char* lang; std::size_t rows; const char* x; std::string note; };
    // With a step of 10 the 12345 rows would give 1235, which the limit of 200 cuts; 570 rows give
    // 57 and 30 give 3. The step is in seconds for the time column and in points for the row
    // index, which the note calls #.
    const Case cases[] = {
        {"de", 12345, "Time_s",
         "Normale Ansicht | alle Spalten | X-Spalte: Time_s | 200/200 Zeilen | Schrittweite 10 Sekunden | "
         "Bereich: voller Bereich | 12,345 Zeilen im Bereich"},
        {"de", 570, "Time_s",
         "Normale Ansicht | alle Spalten | X-Spalte: Time_s | 57/200 Zeilen | Schrittweite 10 Sekunden | "
         "Bereich: voller Bereich | 570 Zeilen im Bereich"},
        {"en", 30, "[Index] Zeilennummer",
         "Normal view | all columns | X column: # | 3/200 rows | Step size 10 points | Range: full range | "
         "30 rows in range"},
    };
    for (auto& c : cases) {
        Dataset data({Column::floats("Time_s", ramp(c.rows)), Column::floats("A", ramp(c.rows))});
        Column timeline = Column::floats(c.x, ramp(c.rows));
        ActiveView view = make_view(data, timeline, "numeric", c.x);
        TableModel m = populate_normal_table(view, scope(TableScope::AllColumns), {}, Translator(c.lang));
        EXPECT_EQ(m.note, c.note);
    }
}

TEST(NormalTable, NotesInPlaceOfTheTable) {
    Dataset data = numbered({"Time_s", "A"});
    ActiveView missing_columns = numeric_view(data, "Time_s");
    TableModel none = populate_normal_table(missing_columns, scope(TableScope::PlotColumns), {"Gone"}, de);
    // The time line itself is still a column to show.
    EXPECT_TRUE(none.has_table());
    EXPECT_EQ(none.headings, (Names{"#", "Time_s"}));

    // The time line is the row index here, not a column of the data, and "Gone" does not exist, so
    // nothing is left to show.
    ActiveView index_view = make_view(data, Column::floats("x", ramp(3)), "index", "[Index] Zeilennummer");
    TableModel no_columns = populate_normal_table(index_view, scope(TableScope::PlotColumns), {"Gone"}, de);
    EXPECT_FALSE(no_columns.has_table());
    EXPECT_EQ(no_columns.note, "Normale Ansicht | Keine Spalten verfügbar");

    ActiveView empty = make_view(data, Column::floats("Time_s", {}), "numeric", "Time_s");
    // Cleared to agree with the empty time line. The range text is set by hand and must turn up
    // unchanged in the note.
    empty.rows.clear();
    empty.row_numbers.clear();
    empty.range_text = "12.5 bis 14";
    TableModel no_rows = populate_normal_table(empty, scope(TableScope::AllColumns), {}, de);
    EXPECT_FALSE(no_rows.has_table());
    EXPECT_TRUE(no_rows.rows.empty());
    EXPECT_EQ(no_rows.note, "Normale Ansicht | Keine Daten im Bereich 12.5 bis 14");
}

TEST(NormalTable, DataColumnNamedLikeTheRowNumbers) {
    // A normal table exported and opened again has its own "#" column; both are
    // shown, the row numbers first.
    Dataset data({Column::integers("#", {7, 8, 9}), Column::floats("A", ramp(3))});
    TableModel m = populate_normal_table(numeric_view(data, "A"), scope(TableScope::AllColumns), {}, de);
    // Headings can repeat, so a column of this table has to be found by position and not by name.
    // The row number 1 stands before the data's own 7.
    EXPECT_EQ(m.headings, (Names{"#", "#", "A"}));
    EXPECT_EQ(m.rows[0], (Names{"1", "7", "0"}));
}
