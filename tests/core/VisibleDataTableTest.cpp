/*
 * Checks how the shown part of a chart becomes a table, and what an export of it takes. The table
 * tests start from the small view built by plotted_view(), change at most a few of its fields,
 * call visible_data_table() with an X name, series names and row positions, and compare column
 * names, row count and values. The last test hands a view and a list of curves to
 * visible_export_choice() and checks the series, X mode and X label it picks. Views are built
 * afresh in the tests, so a changed field does not carry over.
 */
#include "core/chart/VisibleDataTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace veltaro;

namespace {

// Four source rows; the view plotted rows 1..3 of them over X = time.
ActiveView plotted_view() {
    // The source has a "#" column of its own, with values from 100 up, so that they can't be
    // mistaken for the row numbers 2 to 4 of the view.
    auto data = std::make_shared<const Dataset>(std::vector<Column>{
        Column::floats("time", {0.0, 1.0, 2.0, 3.0}),
        Column::integers("a", {10, 11, 12, 13}),
        Column::floats("b", {0.5, 1.5, NAN, 3.5}),
        Column::integers("#", {100, 101, 102, 103}),
    });
    ActiveView view;
    view.source = data;
    // rows index into the source, while timeline and row_numbers run parallel to rows. Position 2
    // of the view is therefore source row 3, with time 3.0 and row number 4.
    view.rows = {1, 2, 3};
    view.timeline = Column::floats("time", {1.0, 2.0, 3.0});
    view.row_numbers = {2, 3, 4};
    view.mode = "numeric";
    view.x_label = "time";
    return view;
}

std::vector<std::string> names(const Dataset& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.column_count(); ++i) out.push_back(d.column(i).name());
    return out;
}

// A missing column is reported and gives an empty list, so the caller's comparison fails as well
// instead of reading through a null pointer. Integers come back as doubles too.
std::vector<double> numbers(const Dataset& d, const std::string& name) {
    const Column* c = d.find(name);
    EXPECT_NE(c, nullptr) << name;
    std::vector<double> out;
    if (c)
        for (std::size_t r = 0; r < c->size(); ++r) out.push_back(c->number_at(r));
    return out;
}

} // namespace

TEST(VisibleDataTable, RowNumbersXAndSeriesInPlottedOrder) {
    // The last argument counts positions within the plotted rows, not source rows: 0 and 2 lead to
    // source rows 1 and 3, hence 11 and 13 for "a".
    Dataset t = visible_data_table(plotted_view(), "time", {"b", "a"}, {0, 2});
    EXPECT_EQ(names(t), (std::vector<std::string>{"#", "time", "b", "a"}));
    EXPECT_EQ(t.row_count(), 2u);
    EXPECT_EQ(numbers(t, "#"), (std::vector<double>{2, 4}));
    EXPECT_EQ(numbers(t, "time"), (std::vector<double>{1.0, 3.0}));
    EXPECT_EQ(numbers(t, "b"), (std::vector<double>{1.5, 3.5}));
    EXPECT_EQ(numbers(t, "a"), (std::vector<double>{11, 13}));
}

TEST(VisibleDataTable, ColumnRules) {
    struct Case {
        const char* what;
        std::string x_name;
        std::vector<std::string> series;
        bool row_number_per_row;
        std::vector<std::string> columns;
    };
    const Case cases[] = {
        {"empty X name", "", {"a"}, true, {"#", "Timeline", "a"}},
        {"series named like X fills the X column", "time", {"a", "time"}, true, {"#", "time", "a"}},
        {"series named # fills the # column", "time", {"#", "a"}, true, {"#", "time", "a"}},
        {"no # without one row number per row", "time", {"a"}, false, {"time", "a"}},
        {"a series that is no column is left out", "time", {"nope", "a"}, true, {"#", "time", "a"}},
    };
    for (const Case& c : cases) {
        ActiveView view = plotted_view();
        // Two row numbers for three rows can't be paired up, which has to drop the "#" column but
        // no row.
        if (!c.row_number_per_row) view.row_numbers.pop_back();
        Dataset t = visible_data_table(view, c.x_name, c.series, {0, 1, 2});
        EXPECT_EQ(names(t), c.columns) << c.what;
        EXPECT_EQ(t.row_count(), 3u) << c.what;
    }
}

TEST(VisibleDataTable, SameNameSeriesWritesItsOwnValues) {
    // The "#" series holds the source's values, not the row numbers.
    Dataset t = visible_data_table(plotted_view(), "time", {"#"}, {1, 2});
    // Positions 1 and 2 are source rows 2 and 3. The row numbers would have been 3 and 4.
    EXPECT_EQ(numbers(t, "#"), (std::vector<double>{102, 103}));
    EXPECT_EQ(t.find("#")->kind(), Kind::Integer);
}

TEST(VisibleDataTable, DateTimeXStaysDateTime) {
    ActiveView view = plotted_view();
    view.mode = "datetime";
    // The missing third stamp is not among the requested positions.
    view.timeline = Column::datetimes("stamp", {1'000'000, 2'000'000, MISSING_DATETIME});
    Dataset t = visible_data_table(view, "stamp", {"a"}, {0, 1});
    ASSERT_NE(t.find("stamp"), nullptr);
    EXPECT_EQ(t.find("stamp")->kind(), Kind::DateTime);
    EXPECT_EQ(t.find("stamp")->int_values(), (std::vector<std::int64_t>{1'000'000, 2'000'000}));
}

TEST(VisibleDataTable, NoRowsGivesAnEmptyTableWithColumns) {
    Dataset t = visible_data_table(plotted_view(), "time", {"a"}, {});
    EXPECT_EQ(t.row_count(), 0u);
    EXPECT_EQ(names(t), (std::vector<std::string>{"#", "time", "a"}));
}

TEST(VisibleDataTable, TheExportTakesTheShownPlottedColumnsAndReadsXAsTheChartDoes) {
    ActiveView view = plotted_view();
    const double y[] = {0.0};
    // "gone" is drawn but no column of the rows; "b" is hidden.
    PlottedCurve curves[] = {{"a", true, y}, {"b", false, y}, {"gone", true, y}};
    VisibleExportChoice choice = visible_export_choice(view, {"gone", "b", "a"}, curves, false, "time");
    EXPECT_EQ(choice.series, (std::vector<std::string>{"a"}));
    EXPECT_EQ(choice.x_mode, "numeric");
    EXPECT_EQ(choice.x_label, "time");

    // With the flag set the mode is "datetime" although view.mode still says "numeric".
    EXPECT_EQ(visible_export_choice(view, {"a"}, curves, true, "").x_mode, "datetime");
    EXPECT_EQ(visible_export_choice(view, {"a"}, curves, true, "").x_label, "Timeline");
    view.timeline = Column::datetimes("time", {0, 1, 2});
    // A DateTime timeline without the flag gives "index", again whatever view.mode says.
    EXPECT_EQ(visible_export_choice(view, {"a"}, curves, false, "time").x_mode, "index");
}
