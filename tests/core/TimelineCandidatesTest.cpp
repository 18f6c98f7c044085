/*
 * Checks which columns of a Dataset are offered as the X axis, in what order, and which one is
 * chosen at the start. Small Datasets go through prepare_timeline_candidates; labels, sources and
 * values of the result are then compared with hand-written ones or with parse_datetime row by row.
 * The last two tests cover the other ways to the same result: a log long enough for several
 * threads, and candidates grown from appended rows, which must equal those worked out from the
 * whole. The row number closes every list of labels checked here, so there is something to plot
 * against even without a time column.
 */
#include <gtest/gtest.h>

#include "core/timeline/TimelineCandidates.h"
#include "support/ColumnMaker.h"
#include "support/ColumnTexts.h"

using namespace veltaro;
using veltaro::test::text_column;

namespace {

// The result is dereferenced without a check, so pass only dates and times that exist; at(2024, 2,
// 30) has no value to give.
DateTimeUs at(int y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0) {
    return *make_datetime(y, mo, d, h, mi, s);
}

// Marks each cell as a time of day while adding it. A column from text_column holds the same
// characters without that mark, and the pair search has to accept both.
Column time_of_day_column(std::string name, const std::vector<std::string>& cells) {
    TextColumnBuilder b;
    for (auto& c : cells) b.add(CellKind::TimeOfDay, c);
    return b.finish(std::move(name));
}

} // namespace

// The date and the time may be stored in different ways, yet both cases must end in the same
// instants: row 0 joins 5 January 2024 with 12:30:00, row 1 joins 6 January with 08:00:05. The
// German text is read day first, so "05.01.2024" is not the first of May.
TEST(TimelineCandidates, DatumAndUhrzeitCombineIntoTheFirstPreselectedCandidate) {
    struct Case {
        const char* what;
        Column date, time;
    };
    Case cases[] = {
        {"German date text + time text", text_column("Datum", {"05.01.2024", "06.01.2024"}),
         text_column("Uhrzeit", {"12:30:00", "08:00:05"})},
        {"date-time column at midnight + time-of-day cells",
         Column::datetimes("Datum", {at(2024, 1, 5), at(2024, 1, 6)}),
         time_of_day_column("Uhrzeit", {"12:30:00", "08:00:05"})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dataset d({c.date, c.time, Column::floats("Wert", {1.0, 2.0})});
        TimelineCandidates tc = prepare_timeline_candidates(d);
        // Stops here on an empty list, since front() on one is undefined.
        ASSERT_FALSE(tc.empty());
        const TimelineCandidate& first = tc.items().front();
        EXPECT_EQ(first.label, COMBINED_X_LABEL);
        EXPECT_EQ(first.source, "Datum + Uhrzeit");
        EXPECT_EQ(first.values->int_values(), (std::vector<std::int64_t>{at(2024, 1, 5, 12, 30), at(2024, 1, 6, 8, 0, 5)}));
        EXPECT_EQ(preselected_timeline(tc), COMBINED_X_LABEL);
    }
}

// " Date " and "TIME" still form a pair, and the source shows two blanks before the plus because
// one belongs to the name. With both "date" and "Datum" present the later column is taken, so the
// joined value is 2 February 2020 at 01:00 and not 1 January 2000.
TEST(TimelineCandidates, PairNamesAreTrimmedAndCaseFreeAndTheLaterMatchWins) {
    // The source keeps the names as they stand, blanks included.
    Dataset blanks({text_column(" Date ", {"2024-03-01"}), text_column("TIME", {"10:00"})});
    TimelineCandidates a = prepare_timeline_candidates(blanks);
    ASSERT_NE(a.find(COMBINED_X_LABEL), nullptr);
    EXPECT_EQ(a.find(COMBINED_X_LABEL)->source, " Date  + TIME");

    Dataset two_dates({text_column("date", {"01.01.2000"}), text_column("Zeit", {"01:00"}),
                       text_column("Datum", {"02.02.2020"})});
    TimelineCandidates b = prepare_timeline_candidates(two_dates);
    ASSERT_NE(b.find(COMBINED_X_LABEL), nullptr);
    EXPECT_EQ(b.find(COMBINED_X_LABEL)->source, "Datum + Zeit");
    EXPECT_EQ(b.find(COMBINED_X_LABEL)->values->int_values()[0], at(2020, 2, 2, 1));
}

// Matching names are not enough. "kein 12:00" is no date-time and row 1 has no date, so the pair
// yields nothing and is dropped rather than offered as an empty axis.
TEST(TimelineCandidates, NoCombinedCandidateWhenNoJoinedRowReads) {
    Dataset d({text_column("Datum", {"kein", std::nullopt}), text_column("Uhrzeit", {"12:00", "13:00"}),
               Column::floats("Time_s", {0.0, 1.0})});
    EXPECT_EQ(prepare_timeline_candidates(d).labels(), (std::vector<std::string>{"Time_s", std::string(INDEX_X_LABEL)}));
}

TEST(TimelineCandidates, DateLikeTextNeedsEightOfTenRows) {
    // Fills the first rows with one-digit days, 01 upwards, and the others by turns with a word
    // and an empty cell. With 8 dates, row 8 is empty and row 9 is "x"; with 7, row 7 is "x" as
    // well.
    auto column_with_dates = [](int dates) {
        std::vector<std::optional<std::string>> cells;
        for (int i = 0; i < 10; ++i)
            cells.push_back(i < dates ? std::optional<std::string>("2024-01-0" + std::to_string(i % 9 + 1))
                                      : (i % 2 ? std::optional<std::string>("x") : std::nullopt));
        return Dataset({text_column("Stamp", cells)});
    };
    // Kept in a variable so that the candidates outlive the pointer that find returns.
    TimelineCandidates eight = prepare_timeline_candidates(column_with_dates(8));
    const TimelineCandidate* c = eight.find("Stamp");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->values->is_datetime());
    EXPECT_EQ(c->values->int_values()[0], at(2024, 1, 1));
    // Once the column passes as date-times, its unreadable rows stay in place as missing values,
    // an empty cell and a word alike, so row numbers still match the other columns.
    EXPECT_TRUE(c->values->is_missing(8));
    EXPECT_TRUE(c->values->is_missing(9));
    EXPECT_EQ(prepare_timeline_candidates(column_with_dates(7)).find("Stamp"), nullptr);
}

// Without rows no text can prove to be a date, so the three text columns drop out and no pair is
// joined. Columns whose type or name already settles the matter are still offered, with no values.
TEST(TimelineCandidates, DatasetWithoutRows) {
    Dataset d({text_column("Datum", {}), text_column("Uhrzeit", {}), text_column("Notiz", {}),
               Column::datetimes("Stamp", {}), Column::floats("Time_s", {})});
    TimelineCandidates tc = prepare_timeline_candidates(d);
    EXPECT_EQ(tc.labels(), (std::vector<std::string>{"Stamp", "Time_s", std::string(INDEX_X_LABEL)}));
    EXPECT_EQ(tc.find(INDEX_X_LABEL)->values->size(), 0u);
}

TEST(TimelineCandidates, NumericTimeColumnNames) {
    struct Case {
        const char* name;
        bool time;
    };
    // The unit matters for "elapsed": "elapsed_ms" counts, "elapsed_min" and the bare word do not.
    // "Time" alone fails too, while " TIME_x " passes in spite of its blanks and capitals.
    Case cases[] = {{"Zeitstempel", true}, {"Time_rel", true},  {"timestamp", true},   {"Elapsed", false},
                    {" TIME_x ", true},    {"Motorzeit", true}, {"SampleIndex", true}, {"elapsed_ms", true},
                    {"elapsed_min", false}, {"Time", false},    {"Speed", false}};
    for (auto& c : cases) EXPECT_EQ(is_numeric_time_column_name(c.name), c.time) << c.name;

    // Only numeric columns count; a text column of that name is not a numeric time column.
    Dataset d({Column::integers("Zeitstempel", {1, 2}), Column::floats("Elapsed", {0.0, 1.0}),
               text_column("Time_rel", {"a", "b"})});
    EXPECT_EQ(prepare_timeline_candidates(d).labels(), (std::vector<std::string>{"Zeitstempel", std::string(INDEX_X_LABEL)}));
}

// The date-time column leads although it stands seventh in the Dataset; the numeric time columns
// follow in Dataset order. Time_rel is text holding bare times of day and is not offered, nor is
// the voltage. Being first does not mean being chosen: Time_from_start_s wins the preselection
// over Stamp.
TEST(TimelineCandidates, OrderAndPreselectionOfATelemetryLog) {
    Dataset d({Column::integers("Time_ms", {0, 100}), Column::floats("Time_s", {0.0, 0.1}),
               Column::integers("Time_from_start_ms", {0, 100}), Column::floats("Time_from_start_s", {0.0, 0.1}),
               text_column("Time_rel", {"00:00:00.000", "00:00:00.100"}), Column::integers("SampleIndex", {0, 1}),
               Column::datetimes("Stamp", {at(2024, 1, 1), at(2024, 1, 2)}), Column::floats("Rx | U Rx (V)", {4.9, 5.0})});
    TimelineCandidates tc = prepare_timeline_candidates(d);
    EXPECT_EQ(tc.labels(), (std::vector<std::string>{"Stamp", "Time_ms", "Time_s", "Time_from_start_ms",
                                                     "Time_from_start_s", "SampleIndex", std::string(INDEX_X_LABEL)}));
    EXPECT_EQ(preselected_timeline(tc), "Time_from_start_s");
    EXPECT_EQ(tc.find("Time_s")->source, "Time_s");
    EXPECT_EQ(tc.find(INDEX_X_LABEL)->source, INDEX_X_SOURCE);
}

// Here the first candidate is a date-time, yet the preselection falls back to the row number.
TEST(TimelineCandidates, ADateTimeColumnUnderAnotherNameIsOfferedButNotPreselected) {
    Dataset d({Column::datetimes("Timestamp", {at(2024, 1, 1)}), Column::floats("Speed", {1.0})});
    TimelineCandidates tc = prepare_timeline_candidates(d);
    EXPECT_EQ(tc.labels(), (std::vector<std::string>{"Timestamp", std::string(INDEX_X_LABEL)}));
    EXPECT_EQ(preselected_timeline(tc), INDEX_X_LABEL);
}

// The second argument gives the rows the labels 0, 2 and 5, as after filtering. The candidate must
// still run 0, 1, 2 without gaps.
TEST(TimelineCandidates, RowNumberCandidateCountsPositionsNotLabels) {
    Dataset d({Column::floats("v", {1.0, 2.0, 3.0})}, {0, 2, 5});
    TimelineCandidates tc = prepare_timeline_candidates(d);
    EXPECT_EQ(tc.find(INDEX_X_LABEL)->values->int_values(), (std::vector<std::int64_t>{0, 1, 2}));
}

// Labels serve as keys for find, so a label may stand for one candidate only. The column of that
// name gives way, which the Integer kind shows: its own values would be date-times.
TEST(TimelineCandidates, RowNumberStaysLastEvenWhenAColumnHasItsLabel) {
    Dataset d({Column::datetimes(std::string(INDEX_X_LABEL), {at(2024, 1, 1)}), Column::datetimes("B", {at(2024, 1, 1)})});
    TimelineCandidates tc = prepare_timeline_candidates(d);
    EXPECT_EQ(tc.labels(), (std::vector<std::string>{"B", std::string(INDEX_X_LABEL)}));
    EXPECT_TRUE(tc.find(INDEX_X_LABEL)->values->kind() == Kind::Integer);
}

TEST(TimelineCandidates, ALongLogReadOnSeveralThreadsGivesEveryRowItsValue) {
    // Long enough to be read on several threads; row by row the values must be
    // what reading each text alone gives.
    const std::size_t rows = PARALLEL_COERCION_ROWS * 3 + 7;
    std::vector<std::optional<std::string>> dates, times, stamps, notes;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string day = std::to_string(10 + r % 20);
        // Days run from 10 to 29, all valid in February 2024, a leap year. Every 97th row has no
        // date and every 89th names month 13: row 89 becomes "19.13.2024". That is about 2 percent
        // bad rows, so Datum still passes as a date column.
        dates.push_back(r % 97 == 0 ? std::nullopt : std::optional<std::string>(day + (r % 89 ? ".02.2024" : ".13.2024")));
        times.push_back(std::to_string(10 + r % 14) + ":" + std::to_string(10 + r % 50) + (r % 3 ? ":05" : ""));
        stamps.push_back("2024-03-" + day + (r % 5 ? " 08:00:00" : "T08:00:00.25+01:00"));
        // One row in four is a date, far below eight in ten, so Notiz must be missing from the
        // labels.
        notes.push_back(r % 4 ? "Notiz" : "2024-01-01");
    }
    Dataset d({text_column("Datum", dates), text_column("Uhrzeit", times), text_column("Stamp", stamps),
               text_column("Notiz", notes)});
    TimelineCandidates tc = prepare_timeline_candidates(d);
    EXPECT_EQ(tc.labels(), (std::vector<std::string>{std::string(COMBINED_X_LABEL), "Datum", "Stamp",
                                                     std::string(INDEX_X_LABEL)}));
    auto expect_values = [&](std::string_view label, auto text_of_row) {
        const Column& values = *tc.find(label)->values;
        for (std::size_t r = 0; r < rows; ++r) {
            std::optional<std::string> text = text_of_row(r);
            // An empty cell and a text that does not parse come to the same expected value,
            // MISSING_DATETIME.
            std::optional<DateTimeUs> expected = text ? parse_datetime(*text) : std::nullopt;
            ASSERT_EQ(values.int_values()[r], expected.value_or(MISSING_DATETIME)) << label << ", row " << r;
        }
    };
    expect_values(COMBINED_X_LABEL, [&](std::size_t r) {
        return dates[r] ? std::optional<std::string>(*dates[r] + " " + *times[r]) : std::nullopt;
    });
    expect_values("Datum", [&](std::size_t r) { return dates[r]; });
    expect_values("Stamp", [&](std::size_t r) { return stamps[r]; });
    EXPECT_EQ(tc.find(INDEX_X_LABEL)->values->int_values().back(), std::int64_t(rows - 1));
}

// Rows appended to a Dataset give the candidates the whole gives, worked out
// from those rows alone, or say that only the whole can tell.
TEST(TimelineCandidates, GrownRowsGiveWhatTheWholeGives) {
    using Texts = std::vector<std::optional<std::string>>;
    // split is the number of rows known at first; the others arrive later. whole_needed says that
    // growing must give no result, which tells the caller to prepare the whole again.
    struct Case {
        const char* what;
        Texts date, time, stamp;
        std::size_t split;
        bool whole_needed;
    };
    // In the last case the one early row is "Start", so Stempel is no candidate at first. Both
    // later rows are date-times, but only 2 of all 3 rows read. The later rows alone cannot show
    // that, hence whole_needed.
    const Case cases[] = {
        {"every row reads", {"05.01.2024", "05.01.2024", "06.01.2024", "06.01.2024"},
         {"12:30:00", "12:30:01", "08:00:05", "08:00:06"},
         {"2024-01-05 10:00:00", "2024-01-05 10:00:01", "2024-01-05 10:00:02", "2024-01-05 10:00:03"}, 3, false},
        {"the combined date + time starts in the later rows", {"06.01.2024", "06.01.2024", "06.01.2024", "06.01.2024"},
         {std::nullopt, "-", "08:00:05", "08:00:06"}, {"x", "y", "z", "w"}, 2, false},
        {"later words drop a date-time column below its share",
         {"05.01.2024", "05.01.2024", "05.01.2024", "05.01.2024", "05.01.2024"},
         {"12:00:00", "12:00:01", "12:00:02", "12:00:03", "12:00:04"},
         {"2024-01-05 10:00:00", "2024-01-05 10:00:01", "2024-01-05 10:00:02", "2024-01-05 10:00:03", "kaputt"}, 4,
         false},
        {"no row reads: no combined candidate", {"x", "y", "z"}, {"a", "b", "c"}, {"p", "q", "r"}, 1, false},
        {"later date-times in a column below its share", {"05.01.2024", "05.01.2024", "05.01.2024"},
         {"12:00:00", "12:00:01", "12:00:02"}, {"Start", "2024-01-05 10:00:01", "2024-01-05 10:00:02"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t n = c.date.size();
        std::vector<double> seconds(n);
        for (std::size_t i = 0; i < n; ++i) seconds[i] = double(i) / 2;
        const Dataset whole(std::vector<Column>{text_column("Datum", c.date), text_column("Uhrzeit", c.time),
                                                text_column("Stempel", c.stamp), Column::floats("Time_s", seconds),
                                                Column::datetimes("Erfasst", std::vector<DateTimeUs>(n, at(2024, 1, 5)))});
        std::vector<std::size_t> first(c.split), rest(n - c.split);
        // The conditional yields a reference to a slot in one of the two lists, and the row number
        // is assigned to it. With n = 4 and split = 3, first becomes 0, 1, 2 and rest becomes 3.
        for (std::size_t i = 0; i < n; ++i) (i < c.split ? first[i] : rest[i - c.split]) = i;
        const std::optional<TimelineCandidates> grown =
            grown_timeline_candidates(prepare_timeline_candidates(whole.select_rows(first)), whole,
                                      whole.select_rows(rest));
        ASSERT_EQ(!grown, c.whole_needed);
        if (!grown) continue;
        const TimelineCandidates expected = prepare_timeline_candidates(whole);
        // Must hold before the loop below, which uses one index for both lists.
        ASSERT_EQ(grown->labels(), expected.labels());
        for (std::size_t k = 0; k < expected.items().size(); ++k) {
            EXPECT_EQ(grown->items()[k].source, expected.items()[k].source);
            EXPECT_EQ(veltaro::test::cells_of(*grown->items()[k].values),
                      veltaro::test::cells_of(*expected.items()[k].values))
                << expected.items()[k].label;
        }
    }
}
