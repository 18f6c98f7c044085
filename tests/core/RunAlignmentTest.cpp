/*
 * Checks how a second recording, a run, is placed on the time axis of the current file. Each data
 * set is reduced to its X in seconds; align_run compares the two and returns an offset or a
 * message, and lay_run applies that offset to give the run's X in the chart's own units. The
 * offset is the position of the run's first row relative to the current file's first row, in
 * seconds. The last tests cover sharing an equal X between run and chart, and the texts shown for
 * runs.
 */
#include "core/chart/Run.h"
#include "core/chart/RunAlignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/channels/ChannelEvaluation.h"
#include "core/timeline/ActiveViewBuilder.h"

using namespace veltaro;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Date-times count microseconds, so every span below is a number of seconds times this.
constexpr DateTimeUs SECOND = 1'000'000;
// 2026-05-01 12:00:00
constexpr DateTimeUs NOON = 1'777'636'800 * SECOND;

// A flight log: a date-time X one second per row from `start`, and a current.
Dataset flight(DateTimeUs start, std::vector<double> current) {
    std::vector<DateTimeUs> t;
    // Reads current.size(), so it has to run before current is moved into its column.
    for (std::size_t i = 0; i < current.size(); ++i) t.push_back(start + DateTimeUs(i) * SECOND);
    // The column names are part of the contract here: seconds_of looks for "Zeitstempel", the
    // triggers read [Current], and one expected message lists both.
    return Dataset({Column::datetimes("Zeitstempel", t), Column::floats("Current", std::move(current))});
}

// A bench run: a numeric X in seconds and a current.
Dataset bench(std::vector<double> time, std::vector<double> current) {
    return Dataset({Column::floats("Time_s", std::move(time)), Column::floats("Current", std::move(current))});
}

// The X in seconds over the date-time column where there is one.
std::vector<double> seconds_of(const Dataset& d) {
    auto data = std::make_shared<const Dataset>(d);
    TimelineCandidates candidates = prepare_timeline_candidates(*data);
    // Data from flight() has this column; data from bench() does not and falls back to the
    // preselected time line, its numeric Time_s.
    const std::string x = candidates.find("Zeitstempel") ? "Zeitstempel" : preselected_timeline(candidates);
    return channel_seconds(get_active_view(data, candidates, x));
}

// Builds a run as lay_run takes it, with the candidates prepared from the very data set the run
// holds. The type is written with its namespace because inside a TEST body plain Run would find
// the member function of testing::Test.
veltaro::Run run_of(const Dataset& d, std::string label, RunAlignment alignment) {
    veltaro::Run run;
    run.data = std::make_shared<const Dataset>(d);
    run.candidates = prepare_timeline_candidates(*run.data);
    run.label = std::move(label);
    run.alignment = std::move(alignment);
    return run;
}

} // namespace

TEST(RunAlignment, NamesReadBackAndUnknownOnesAreRefused) {
    for (AlignMode m : {AlignMode::Clock, AlignMode::Start, AlignMode::Offset, AlignMode::Trigger})
        EXPECT_EQ(align_mode_from_name(align_mode_name(m)), m);
    for (TriggerEdge e : {TriggerEdge::Rising, TriggerEdge::Falling})
        EXPECT_EQ(trigger_edge_from_name(trigger_edge_name(e)), e);
    EXPECT_EQ(align_mode_name(AlignMode::Trigger), "trigger");
    // Names are matched by case: the written forms are lower case, like "trigger" above.
    EXPECT_FALSE(align_mode_from_name("Clock"));
    EXPECT_FALSE(trigger_edge_from_name(""));
}

TEST(RunAlignment, ClockWhenBothClocksOverlapElseFromTheStart) {
    const Dataset today = flight(NOON, {0, 1, 2, 3});
    // Covers 12:00:02 to 12:00:05 and so shares one second with today's 12:00:00 to 12:00:03,
    // which is enough for clock alignment. The recording of a week earlier shares none.
    const Dataset overlapping = flight(NOON + 2 * SECOND, {0, 1, 2, 3});
    const Dataset last_week = flight(NOON - 7 * 86400 * SECOND, {0, 1, 2, 3});
    const Dataset numeric = bench({0, 1, 2, 3}, {0, 1, 2, 3});
    const auto s_today = seconds_of(today), s_overlap = seconds_of(overlapping), s_week = seconds_of(last_week),
               s_numeric = seconds_of(numeric);
    // The last field says whether the X is date and time; without that on both sides there is no
    // clock to compare.
    const AlignInput current{today, s_today, true};
    EXPECT_EQ(default_alignment(current, {overlapping, s_overlap, true}).mode, AlignMode::Clock);
    EXPECT_EQ(default_alignment(current, {last_week, s_week, true}).mode, AlignMode::Start);
    EXPECT_EQ(default_alignment(current, {numeric, s_numeric, false}).mode, AlignMode::Start);
}

TEST(RunAlignment, EachModeGivesTheOffsetOfTheRunsStart) {
    const Translator t("en");
    // The current file starts at noon and its current rises past 5 at row 3;
    // the run starts 10 s later and rises at its row 6, i.e. 13 s later in all.
    const Dataset current = flight(NOON, {0, 1, 2, 8, 9, 1, 0, 0});
    const Dataset run = flight(NOON + 10 * SECOND, {0, 0, 0, 0, 0, 0, 7, 9, 9, 2});
    const auto sc = seconds_of(current), sr = seconds_of(run);
    const AlignInput c{current, sc, true}, r{run, sr, true};
    struct Case {
        const char* what;
        RunAlignment alignment;
        double offset;
    } cases[] = {
        {"by clock the run starts 10 s after the current file", {AlignMode::Clock}, 10.0},
        {"from the start both start together", {AlignMode::Start}, 0.0},
        {"an offset is taken as typed", {AlignMode::Offset, -2.5}, -2.5},
        // The run's rise (6 s into it) lands on the current file's (3 s into it).
        {"rising trigger", {AlignMode::Trigger, 0.0, "[Current] > 5", TriggerEdge::Rising}, -3.0},
        // The falls: row 5 of the current file, row 9 of the run.
        {"falling trigger", {AlignMode::Trigger, 0.0, "[Current] > 5", TriggerEdge::Falling}, -4.0},
    };
    for (const Case& k : cases) {
        const AlignedRun a = align_run(k.alignment, c, r, "run.log", t);
        EXPECT_TRUE(a.aligned) << k.what << ": " << a.message;
        // For a trigger the offset is the current file's trigger time minus the run's, each
        // counted from its own start: 3 - 6 = -3 for the rise, 5 - 9 = -4 for the fall. The 10 s
        // between the two clocks drop out and matter in clock mode alone.
        EXPECT_DOUBLE_EQ(a.offset_seconds, k.offset) << k.what;
    }
}

// A trigger row is the first row whose condition differs, in the wanted direction, from the last
// known one. In 9, 9, 1, 9 the condition starts true, turns false at row 2 and true at row 3, so
// the rise is row 3. A missing value leaves the last state standing: 1, NaN, 9 goes from false to
// true at row 2.
TEST(RunAlignment, ATriggerFiresOnlyOnAChangeAndSkipsMissingValues) {
    struct Case {
        const char* what;
        std::vector<double> current;
        TriggerEdge edge;
        std::optional<std::size_t> row;
    } cases[] = {
        {"true from the first row is no rise", {9, 9, 1, 9}, TriggerEdge::Rising, 3},
        {"false from the first row is no fall", {0, 0, 9, 1}, TriggerEdge::Falling, 3},
        {"a missing value between does not break the rise", {1, NaN, 9, 9}, TriggerEdge::Rising, 2},
        {"never true", {1, 2, 3, 3}, TriggerEdge::Rising, std::nullopt},
        {"true throughout never falls", {6, 7, 8, 8}, TriggerEdge::Falling, std::nullopt},
    };
    for (const Case& k : cases) {
        const Dataset d = bench({0, 1, 2, 3}, k.current);
        const auto s = seconds_of(d);
        EXPECT_EQ(trigger_row(d, s, "[Current] > 5", k.edge), k.row) << k.what;
    }
}

TEST(RunAlignment, WhatCannotBeAlignedSaysWhy) {
    const Translator t("en");
    const Dataset current = flight(NOON, {0, 8, 0});
    const Dataset calm = flight(NOON, {0, 1, 0});
    const Dataset numeric = bench({0, 1, 2}, {0, 8, 0});
    const auto sc = seconds_of(current), scalm = seconds_of(calm), sn = seconds_of(numeric);
    const AlignInput c{current, sc, true};
    // The cases also fix which side is reported. With "> 5" the current file fires at row 1 and
    // only the run does not, so the run is named. With "> 50" neither file fires, and with [Strom]
    // both lack the channel; the message then names the current file, whose failure takes
    // precedence.
    struct Case {
        const char* what;
        RunAlignment alignment;
        AlignInput run;
        std::string message;
    } cases[] = {
        {"a trigger that never fires in the run",
         {AlignMode::Trigger, 0, "[Current] > 5", TriggerEdge::Rising},
         {calm, scalm, true},
         "The trigger “[Current] > 5” never becomes true in calm.log: no rising edge"},
        {"nor falls",
         {AlignMode::Trigger, 0, "[Current] > 50", TriggerEdge::Falling},
         {numeric, sn, false},
         "The trigger “[Current] > 50” never becomes false in the current file: no falling edge"},
        {"a trigger over a channel the file lacks",
         {AlignMode::Trigger, 0, "[Strom] > 5", TriggerEdge::Rising},
         {calm, scalm, true},
         "Trigger invalid in the current file: Unknown column [Strom] at position 1; similar names: [Current], [Zeitstempel]"},
        {"the clock of a numeric X", {AlignMode::Clock}, {numeric, sn, false},
         "“calm.log” cannot be aligned by clock: both time axes must be date and time"},
    };
    for (const Case& k : cases) {
        // The label is the same for all cases, even for the numeric data, since messages name the
        // run by this argument.
        const AlignedRun a = align_run(k.alignment, c, k.run, "calm.log", t);
        EXPECT_FALSE(a.aligned) << k.what;
        EXPECT_EQ(a.message, k.message) << k.what;
    }
}

TEST(RunAlignment, ALaidRunPutsItsTriggerOnTheCurrentFilesOnTheChartsAxis) {
    const Translator t("de");
    auto current = std::make_shared<const Dataset>(flight(NOON, {0, 1, 2, 8, 9}));
    const TimelineCandidates candidates = prepare_timeline_candidates(*current);
    const ActiveView view = get_active_view(current, candidates, "Zeitstempel");
    const std::vector<double> seconds = channel_seconds(view);
    // A bench run with a numeric X in seconds, starting at 100 s, rising at 105 s.
    veltaro::Run run = run_of(bench({100, 101, 102, 103, 104, 105, 106}, {0, 0, 0, 0, 0, 6, 7}), "bench.csv",
                     {AlignMode::Trigger, 0, "[Current] > 5", TriggerEdge::Rising});
    const LaidRun laid = lay_run(run, view, seconds, t);
    ASSERT_TRUE(laid.aligned.aligned) << laid.aligned.message;
    // The current file rises 3 s after its start, the run 105 - 100 = 5 s after its own, and 3 - 5
    // = -2.
    EXPECT_DOUBLE_EQ(laid.offset_seconds, -2.0);
    // Every row of the run is laid, including the two that fall before the current file's start.
    // The numbers are days: noon is 20574.5, and the tolerance of 1e-9 days is about 86
    // microseconds.
    ASSERT_EQ(laid.x.numbers.size(), 7u);
    // The run's row 5 stands where the current file's row 3 stands: on its day number.
    EXPECT_NEAR(laid.x.numbers[5], double(NOON + 3 * SECOND) / 86400e6, 1e-9);
    EXPECT_TRUE(laid.x.ascending);

    // A trigger that cannot be applied lays the run from the start and says why.
    run.alignment.trigger = "[Current] > 50";
    // No value exceeds 50, so alignment fails, but the run still gets an X: its first row, at 100
    // s on its own axis, lands on noon.
    const LaidRun fallback = lay_run(run, view, seconds, t);
    EXPECT_FALSE(fallback.aligned.aligned);
    EXPECT_FALSE(fallback.aligned.message.empty());
    EXPECT_EQ(fallback.offset_seconds, 0.0);
    EXPECT_NEAR(fallback.x.numbers[0], double(NOON) / 86400e6, 1e-9);
}

TEST(Run, ARunsXEqualToTheChartsIsTheChartsOwn) {
    auto x_of = [](std::vector<double> v) {
        PlotX x;
        x.numbers = GrowingVector<double>(std::move(v));
        return x;
    };
    // A run recorded at 10 Hz from 3 s, laid from the start: its X is the
    // chart's but for the rounding of taking its first X off.
    const PlotX chart = x_of({0, 0.1, 0.2, NAN, 1000.5});
    std::vector<double> laid;
    // 3.1 - 3.0 gives slightly more than 0.1 in doubles, the kind of difference that must not keep
    // the run from sharing the chart's X.
    for (double s : std::vector<double>{3.0, 3.1, 3.2, NAN, 1003.5}) laid.push_back(s - 3.0);
    // Guards the second case: were the two equal, it would only repeat the first one.
    ASSERT_NE(laid[1], 0.1);
    struct Case {
        const char* what;
        std::vector<double> run;
        bool shared;
    };
    // The axis spans 1000.5, so 1e-6 is about a billionth of it and already counts as a different
    // X. Missing values must stand at the same rows on both sides.
    const std::vector<Case> cases = {
        {"the same numbers", {0, 0.1, 0.2, NAN, 1000.5}, true},
        {"apart by the rounding of laying it", laid, true},
        {"apart by a billionth of the axis", {0, 0.1, 0.2 + 1e-6, NAN, 1000.5}, false},
        {"shifted", {1, 1.1, 1.2, NAN, 1001.5}, false},
        {"fewer rows", {0, 0.1, 0.2, NAN}, false},
        {"more rows", {0, 0.1, 0.2, NAN, 1000.5, 1000.6}, false},
        {"missing where the chart has an X", {0, NAN, 0.2, NAN, 1000.5}, false},
        {"an X where the chart's is missing", {0, 0.1, 0.2, 0.3, 1000.5}, false},
    };
    for (const Case& k : cases) {
        PlotX run = x_of(k.run);
        // A copy that still refers to the run's own storage. same_as asks for the same storage,
        // not equal numbers: in the first case the numbers are equal, yet after sharing the run
        // must no longer match this copy.
        const auto own = run.numbers;
        share_equal_x(run, chart);
        EXPECT_EQ(run.numbers.same_as(chart.numbers), k.shared) << k.what;
        EXPECT_EQ(run.numbers.same_as(own), !k.shared) << k.what;
    }
}

TEST(Run, LabelsChannelsAndOffsets) {
    EXPECT_EQ(unique_run_label("a.log", {"b.log"}), "a.log");
    // The plain label and "(2)" are both taken, so counting goes on to 3.
    EXPECT_EQ(unique_run_label("a.log", {"a.log", "a.log (2)"}), "a.log (3)");
    const Dataset d = bench({0, 1}, {1, 2});
    // Splits the wanted channels into those the data has and those it lacks, keeping the order
    // asked for.
    const RunChannels ch = run_channels(d, {"Current", "Höhe", "Time_s"});
    EXPECT_EQ(ch.drawn, (std::vector<std::string>{"Current", "Time_s"}));
    EXPECT_EQ(ch.lacking, (std::vector<std::string>{"Höhe"}));
    EXPECT_EQ(offset_text(12.5), "+12.5 s");
    // The sign is U+2212, the true minus, not the ASCII hyphen.
    EXPECT_EQ(offset_text(-3), "\u22123 s");
    EXPECT_EQ(offset_text(0), "+0 s");
    // Negative zero equals zero but carries a sign bit, which must not show up as a minus.
    EXPECT_EQ(offset_text(-0.0), "+0 s");
}
