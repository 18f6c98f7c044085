/*
 * Tests how a text column becomes labelled events along the chart's X axis, which column is picked
 * for that, and which event lies nearest to a position. A column is first chosen, by the user or
 * by the file's format, and chart_events then pairs its cells with one X number per view row and
 * sorts the result by X. nearest_event works on such a sorted list and returns an index into it.
 * Most cases use small datasets made by hand; one goes from a log on disk through the loader to
 * the finished events.
 */
#include "core/chart/ChartEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/data/LogTextLoader.h"
#include "core/i18n/Translator.h"
#include "support/ColumnMaker.h"
#include "support/FlightLog.h"
#include "support/TempDir.h"
#include "support/ViewFixture.h"

using namespace veltaro;
using veltaro::test::make_view;
using veltaro::test::text_column;

namespace {

std::vector<std::string> texts(const std::vector<ChartEvent>& events) {
    std::vector<std::string> out;
    for (const ChartEvent& e : events) out.push_back(e.text);
    return out;
}

std::vector<double> xs(const std::vector<ChartEvent>& events) {
    std::vector<double> out;
    for (const ChartEvent& e : events) out.push_back(e.x);
    return out;
}

} // namespace

// Null cells and cells of blanks give no event, and surrounding blanks are trimmed from the rest.
TEST(ChartEvents, OneEventPerRowWithATextSortedByX) {
    Dataset data({Column::floats("t", {0, 1, 2, 3, 4, 5}),
                  text_column("note", {"Motor an", std::nullopt, "  ", " Flugphase Landung ", "spät", "früh"}),
                  Column::floats("v", {1, 2, 3, 4, 5, 6})});
    // The view's X runs backwards at the end (a time line that restarts) and
    // has a hole: the event there has no place on the axis.
    ActiveView view = make_view(data, Column::floats("t", {0, 1, 2, 3, 4, 5}), "numeric", "t");
    // The last row sits at 9, before the first one at 10, so its text comes first although it is
    // read last.
    const std::vector<double> x = {10, 11, 12, 13, 14, 9};
    std::vector<ChartEvent> events = chart_events(view, x, "note");
    EXPECT_EQ(texts(events), (std::vector<std::string>{"früh", "Motor an", "Flugphase Landung", "spät"}));
    EXPECT_EQ(xs(events), (std::vector<double>{9, 10, 13, 14}));

    // The last row is now at 15 instead of 9, which moves its text from the front to the end.
    const std::vector<double> with_hole = {10, NAN, 12, 13, 14, 15};
    EXPECT_EQ(texts(chart_events(view, with_hole, "note")), (std::vector<std::string>{"Motor an", "Flugphase Landung", "spät", "früh"}));

    // A view of some rows reads those rows' cells.
    ActiveView some = make_view(data, Column::floats("t", {3, 4}), "numeric", "t", {3, 4});
    // X is indexed by position in the view, not by dataset row: the first number, 3, belongs to
    // dataset row 3.
    EXPECT_EQ(texts(chart_events(some, std::vector<double>{3, 4}, "note")), (std::vector<std::string>{"Flugphase Landung", "spät"}));

    // Numbers and absent names give none.
    for (const char* column : {"v", "absent", ""}) EXPECT_TRUE(chart_events(view, x, column).empty()) << column;
}

TEST(ChartEvents, OnlyTextColumnsServe) {
    Dataset data({Column::floats("t", {0, 1}), text_column("note", {"a", std::nullopt}), Column::integers("n", {1, 2}),
                  Column::datetimes("d", {0, 1})});
    EXPECT_TRUE(can_be_event_column(data, "note"));
    for (const char* name : {"t", "n", "d", "absent"}) EXPECT_FALSE(can_be_event_column(data, name)) << name;
}

TEST(ChartEvents, ALogShowsItsEventColumnByDefaultAlsoFromTheHistory) {
    Dataset with_events({Column::floats("Time_s", {0, 1}), text_column("Event", {"Start", std::nullopt})});
    Dataset numbers_only({Column::floats("Time_s", {0, 1}), Column::integers("Event", {1, 2})});
    struct Case {
        const char* format;
        const Dataset* data;
        std::string column;
    } cases[] = {
        {"JETI LOG", &with_events, "Event"}, {"LOG", &with_events, "Event"}, {"TXT", &with_events, "Event"},
        {"CSV", &with_events, ""},           {"XLSX", &with_events, ""},     {"JETI LOG", &numbers_only, ""},
    };
    // Both conditions have to hold for a default: a format that is one of the log kinds and an
    // Event column that holds text. CSV fails the first, and the JETI LOG case with integer events
    // fails the second.
    for (const Case& c : cases)
        EXPECT_EQ(default_event_column(*c.data, FileMeta{{"format", std::string(c.format)}}), c.column) << c.format;
    EXPECT_EQ(default_event_column(with_events, FileMeta{}), "");
}

// The flag tells whether the same data are being reloaded. The old choice survives only if it is
// set and the column still holds text; otherwise the default of the format applies, which is empty
// for CSV and Event for a log.
TEST(ChartEvents, AReloadKeepsTheChosenColumnOtherDataStartAnew) {
    Dataset csv({Column::floats("t", {0, 1}), text_column("note", {"a", std::nullopt}), text_column("Event", {"b", "c"})});
    Dataset without_note({Column::floats("t", {0, 1}), Column::floats("note", {1, 2})});
    const FileMeta csv_meta{{"format", std::string("CSV")}}, log_meta{{"format", std::string("JETI LOG")}};
    EXPECT_EQ(event_column_after_load("note", true, csv, csv_meta), "note");
    EXPECT_EQ(event_column_after_load("note", false, csv, csv_meta), "");
    EXPECT_EQ(event_column_after_load("note", true, without_note, csv_meta), "");
    // An empty choice is not kept as a wish for no events: the reload falls back to the log's
    // default.
    EXPECT_EQ(event_column_after_load("", true, csv, log_meta), "Event");
    EXPECT_EQ(event_column_after_load("note", false, csv, log_meta), "Event");
    EXPECT_EQ(event_columns(csv), (std::vector<std::string>{"note", "Event"}));
}

TEST(ChartEvents, TheLogReadersEventsLandAtTheirRows) {
    veltaro::test::TempDir dir;
    // Row 3 gets two events on purpose. A row has a single cell, so they come back as one text
    // joined by " | ", and three written events become two.
    const std::string path = dir.write("flug.log", veltaro::test::flight_log_with_events(
                                                       20, {{3, "Motor an"}, {3, "Gas"}, {12, "Flugphase Landung"}}));
    Translator tr;
    LoadedFile file = LogTextLoader::load_log(path, tr);
    ASSERT_EQ(default_event_column(file.data, file.meta), "Event");
    // The reference points into file.data, so file has to stay alive while time is used.
    const Column& time = *file.data.find("Time_from_start_s");
    std::vector<double> x;
    for (std::size_t i = 0; i < time.size(); ++i) x.push_back(time.number_at(i));
    ActiveView view = make_view(file.data, time, "numeric", "Time_from_start_s");
    std::vector<ChartEvent> events = chart_events(view, x, "Event");
    EXPECT_EQ(texts(events), (std::vector<std::string>{"Motor an | Gas", "Flugphase Landung"}));
    // Stops the test on a wrong count, since the lines below index the list directly.
    ASSERT_EQ(events.size(), 2u);
    // The log's rows are 0.1 s apart, so row 3 lands at 0.3 and row 12 at 1.2.
    EXPECT_DOUBLE_EQ(events[0].x, 0.3);
    EXPECT_DOUBLE_EQ(events[1].x, 1.2);
}

TEST(ChartEvents, TheNearestEventWithinReach) {
    // Two events share X 2.0, so that a tie has to be settled: index 1 wins over index 2. The
    // reach is inclusive: from 3.0 a reach of 1.0 still gets the event at 2.0, while 0.9 gets
    // none. A reach of 0 accepts an exact hit, and a NaN position finds nothing however large the
    // reach.
    const std::vector<ChartEvent> events = {{1.0, "a"}, {2.0, "b"}, {2.0, "b2"}, {4.0, "c"}};
    struct Case {
        double x, reach;
        std::optional<std::size_t> nearest;
    } cases[] = {
        {1.1, 0.5, 0},  {1.9, 0.5, 1},  {2.0, 0.0, 1},          {2.4, 0.5, 1},
        {3.0, 1.0, 1},  // as near to b as to c: the earlier one
        {3.1, 1.0, 3},  {0.0, 1.0, 0},  {5.0, 0.9, std::nullopt}, {3.0, 0.9, std::nullopt},
        {NAN, 9.0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(nearest_event(events, c.x, c.reach), c.nearest) << c.x << " " << c.reach;
    EXPECT_EQ(nearest_event({}, 1.0, 9.0), std::nullopt);
}
