// One view built per zoom refresh (with the X reading kept between views) must
// give the range, the table and the overview exactly as building each afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Constants.h"
#include "core/overview/InfoPanelText.h"
#include "core/table/TableBuild.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/DayNumber.h"
#include "support/ColumnMaker.h"
#include "support/SameDataset.h"

using namespace veltaro;
using veltaro::test::shared;
using veltaro::test::text_column;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Dereferences the result of make_datetime unchecked, so the day has to exist in March 2024. The
// highest day asked for is 13, from the last row of file(3): 1 + 9 + 3.
DateTimeUs at(int day, unsigned hour) { return *make_datetime(2024, 3, unsigned(day), hour, 0, 0); }

double day_of(int day, unsigned hour) { return to_day_number(at(day, hour)); }

// Ten rows with label gaps: an ascending elapsed time, an unsorted one with a
// hole, date-times, and dates written as text. `shift` moves every X value and
// label, so two files of the same shape read differently under the same names.
struct File {
    std::shared_ptr<const Dataset> data;
    TimelineCandidates candidates;
};

File file(int shift) {
    std::vector<double> elapsed, unsorted, speed;
    std::vector<DateTimeUs> stamps;
    std::vector<std::optional<std::string>> dates;
    std::vector<std::int64_t> labels;
    // One entry per row, with 1 and 5 occurring twice. The limits 1.0 to 4.0 take in rows 1, 3, 6,
    // 8 and 9 of file(0), which are not one contiguous run, but the values of rows 1, 4 and 6 in
    // file(3). NaN plus a shift is still NaN, so the hole stays at row 2.
    const double order[] = {5, 1, NaN, 3, 0, 9, 1, 5, 2, 4};
    for (int i = 0; i < 10; ++i) {
        // Runs from 0 to 4.5 in file(0) and from 1.5 to 6 in file(3). The values from 1.0 to 2.5
        // therefore lie at rows 2 to 5 of the one and at rows 0 to 2 of the other, so a reading
        // kept from the wrong file shows up as different rows.
        elapsed.push_back(double(i + shift) * 0.5);
        unsorted.push_back(order[i] + shift);
        speed.push_back(10.0 * i + 0.25);
        // Day and hour both go up with i, so the stamps ascend in steps of 25 hours.
        stamps.push_back(at(1 + i + shift, unsigned(i % 24)));
        // Row 6 is missing. The remainder keeps the day to one digit behind the fixed "0" and
        // brings row 9 back to 2024-04-01, so these dates do not ascend to the end.
        dates.push_back(i == 6 ? std::nullopt : std::optional<std::string>("2024-04-0" + std::to_string(1 + i % 9)));
        // Labels are 0, 2, ... 18 in file(0) and 3, 5, ... 21 in file(3), so that a label cannot
        // pass for a row position.
        labels.push_back(2 * i + shift);
    }
    File f;
    f.data = shared({Column::floats("Time_s", elapsed), Column::floats("Time_ms", unsorted),
                     Column::datetimes("Stamp", stamps), Column::floats("Speed", speed),
                     Column::floats("Level", unsorted)},
                    labels);
    f.candidates = prepare_timeline_candidates(*f.data);
    // Set by hand among the candidates: the dataset itself has no column of this name, so an X
    // axis can also come from outside the data.
    f.candidates.set("Dates", std::make_shared<const Column>(text_column("Dates", dates)), "Dates");
    return f;
}

File no_rows() {
    File f;
    f.data = shared({Column::floats("Time_s", {}), Column::floats("Speed", {})});
    f.candidates = prepare_timeline_candidates(*f.data);
    return f;
}

// The reference side of each comparison: it goes through the free function and shares no state
// with the builder under test.
std::optional<ActiveView> old_view(const File& f, const std::string& x, const ChartZoom& zoom) {
    return try_active_view(f.data, f.candidates, x, &zoom);
}

void expect_same_table(const TableModel& fresh, const TableModel& reused) {
    EXPECT_EQ(fresh.note, reused.note);
    EXPECT_EQ(fresh.headings, reused.headings);
    EXPECT_EQ(fresh.rows, reused.rows);
    EXPECT_EQ(fresh.widths, reused.widths);
    EXPECT_EQ(fresh.alignments, reused.alignments);
    EXPECT_EQ(fresh.sample_mode, reused.sample_mode);
    EXPECT_EQ(fresh.has_table(), reused.has_table());
}

} // namespace

TEST(ActiveViewBuilder, OneKeptViewGivesTheRangeTableAndOverviewOfFreshViews) {
    const File first = file(0), second = file(3), empty = no_rows();
    const Translator de("de");
    // `x` is the axis asked for, while the zoom carries the name of the axis the chart was drawn
    // over; the two differ in some cases on purpose. `f` only points at a file, so the files have
    // to outlive the cases.
    struct Case {
        const char* what;
        const File* f;
        std::string x;
        ChartZoom zoom;
    };
    auto narrowed = [](std::string x, double left, double right) { return ChartZoom{x, true, XLimits{left, right}}; };
    // One builder serves every case in this order, so its kept reading has to
    // follow each change of file, of X axis and of zoom, and each view is
    // written over the rows of the one before.
    Case cases[] = {
        {"not drawn", &first, "Time_s", ChartZoom{"Time_s", false, XLimits{1, 2}}},
        {"whole extent", &first, "Time_s", ChartZoom{"Time_s", true, std::nullopt}},
        {"ascending, narrowed", &first, "Time_s", narrowed("Time_s", 1.0, 2.5)},
        {"the same file shifted", &second, "Time_s", narrowed("Time_s", 1.0, 2.5)},
        {"back to the first", &first, "Time_s", narrowed("Time_s", 0.5, 3.0)},
        {"drawn over another axis", &first, "Time_s", narrowed("Time_ms", 1.0, 2.5)},
        {"unsorted with a hole", &first, "Time_ms", narrowed("Time_ms", 1.0, 4.0)},
        {"unsorted, shifted", &second, "Time_ms", narrowed("Time_ms", 1.0, 4.0)},
        {"no row inside", &first, "Time_s", narrowed("Time_s", 100.0, 200.0)},
        {"a limit not a number", &first, "Time_s", narrowed("Time_s", NaN, 2.0)},
        {"date-times", &first, "Stamp", narrowed("Stamp", day_of(2, 0), day_of(5, 12))},
        {"date-times, shifted", &second, "Stamp", narrowed("Stamp", day_of(2, 0), day_of(5, 12))},
        {"limit outside the calendar", &first, "Stamp", narrowed("Stamp", -1e9, day_of(5, 0))},
        {"a date-time limit not a number", &first, "Stamp", narrowed("Stamp", day_of(2, 0), NaN)},
        {"dates as text", &first, "Dates", narrowed("Dates", to_day_number(*make_datetime(2024, 4, 2)),
                                                    to_day_number(*make_datetime(2024, 4, 5)))},
        {"row number", &first, "", narrowed(std::string(INDEX_X_LABEL), 2.0, 6.0)},
        {"not a candidate", &second, "Speed", narrowed(std::string(INDEX_X_LABEL), 2.0, 6.0)},
        {"a file without rows", &empty, "Time_s", narrowed("Time_s", 1.0, 2.0)},
        {"without rows, row number", &empty, "", narrowed(std::string(INDEX_X_LABEL), 0.0, 1.0)},
        {"first file again, whole extent", &first, "Time_s", ChartZoom{"Time_s", true, std::nullopt}},
    };
    ActiveViewBuilder builder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const File& f = *c.f;
        std::optional<ActiveView> reused = builder.try_build(f.data, f.candidates, c.x, &c.zoom);
        const std::optional<ActiveView> fresh = old_view(f, c.x, c.zoom);
        // Has to stop the test on a mismatch, because the block below dereferences `reused` after
        // testing only `fresh`.
        ASSERT_EQ(fresh.has_value(), reused.has_value());
        if (fresh) {
            EXPECT_EQ(fresh->rows, reused->rows);
            EXPECT_EQ(fresh->row_numbers, reused->row_numbers);
            EXPECT_EQ(fresh->mode, reused->mode);
            EXPECT_EQ(fresh->x_label, reused->x_label);
            EXPECT_EQ(fresh->source, reused->source);
            // Each timeline is wrapped as a dataset of one column so that the dataset comparison
            // can serve for it.
            veltaro::test::expect_same_dataset(Dataset({fresh->timeline}), Dataset({reused->timeline}));
        }

        // The first overload starts from data, candidates and zoom; the second gets only the view
        // already built, and has to describe an absent one the same way.
        EXPECT_EQ(refreshed_range_description(f.data, f.candidates, c.x, c.zoom), refreshed_range_description(reused));

        for (TableMode mode : {TableMode::Normal, TableMode::Transposed}) {
            TableSettings settings;
            settings.mode = mode;
            settings.points = 4;
            const std::vector<std::string> selected = {"Speed", "Level"};
            // Without a fresh view the expected table is the one for an invalid range, which
            // build_table has to arrive at by itself from the empty optional. The limit of 4
            // points is below the ten rows of a whole file.
            TableModel before = fresh ? build_table(*fresh, settings, selected, de) : invalid_range_table(settings, de);
            expect_same_table(before, build_table(reused, settings, selected, de));
        }

        OverviewInput in;
        in.file_path = "/daten/flug.csv";
        in.data = f.data;
        in.candidates = &f.candidates;
        in.x_combo_text = c.x;
        in.selected_y = {"Speed"};
        in.visible_curves = 1;
        in.zoom = c.zoom;
        in.tr = &de;
        // The last use of `reused`: every comparison has to come before the view is moved back
        // into the builder.
        EXPECT_EQ(info_panel_text(in), info_panel_text(in, reused));
        // The next view is written over this one's rows.
        if (reused) builder.recycle(std::move(*reused));
    }
}

TEST(ActiveViewBuilder, AReadingIsNotKeptForAFileThatIsGone) {
    // A new file of the same shape may come to lie where the old one lay.
    ActiveViewBuilder builder;
    ChartZoom zoom{"Time_s", true, XLimits{1.0, 2.5}};
    std::vector<std::size_t> rows_before;
    {
        // Lives only in this block, so the test's hold on the dataset ends before the next file is
        // made. The rows are kept in a vector outside the block.
        File old = file(0);
        rows_before = builder.build(old.data, old.candidates, "Time_s", &zoom).rows;
    }
    // Shift 3 comes first because its rows for these limits differ from those of the file just
    // gone. Each `next` also ends with its pass, so shift 0 follows another file that has gone,
    // again with other rows.
    for (int shift : {3, 0}) {
        File next = file(shift);
        EXPECT_EQ(builder.build(next.data, next.candidates, "Time_s", &zoom).rows,
                  get_active_view(next.data, next.candidates, "Time_s", &zoom).rows);
    }
    // Shows that the limits did take in rows of the first file, so the builder had a real reading
    // before that file went.
    EXPECT_FALSE(rows_before.empty());
}
