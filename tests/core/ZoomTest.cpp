/*
 * Checks how the x-limits of a chart become a zoom and what that zoom does to the data.
 * get_plot_zoom_bounds() decides whether the limits narrow the full extent at all; a ChartZoom
 * then carries the result, and get_zoom_mask_for_series() or get_active_view() turn it into rows.
 * Other tests cover the texts for a range and limits that are no calendar date. A zoom that
 * doesn't apply leads to all rows and FULL_RANGE_TOKEN, not to an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Constants.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/RangeValueError.h"
#include "core/timeline/Zoom.h"
#include "support/ColumnMaker.h"

using namespace veltaro;
using veltaro::test::shared;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The rule in its plainest form, used as the yardstick for the masks: both limits count as inside,
// and values that are not finite are left out.
std::vector<std::size_t> brute_force(const std::vector<double>& xs, double left, double right) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (std::isfinite(xs[i]) && xs[i] >= left && xs[i] <= right) out.push_back(i);
    return out;
}
} // namespace

TEST(Zoom, BoundsCountAsNarrowedOnlyBeyondEps) {
    const XLimits full{10.0, 110.0}; // span 100: eps 1e-4
    struct Case {
        const char* what;
        std::optional<XLimits> full, current;
        bool has_curves;
        std::optional<XLimits> expected;
    };
    // One narrowed side is enough, and then both limits come back as they were read: {-5, 50}
    // keeps its -5 although the data starts at 10. With eps at 1e-4, a shift of 9e-5 is no zoom
    // and one of 2e-4 is.
    Case cases[] = {
        {"zoomed out on both sides", full, XLimits{0.0, 200.0}, true, std::nullopt},
        {"inside eps of the extent", full, XLimits{10.00009, 109.99991}, true, std::nullopt},
        {"just beyond eps", full, XLimits{10.0002, 110.0}, true, XLimits{10.0002, 110.0}},
        {"left before the data, right inside", full, XLimits{-5.0, 50.0}, true, XLimits{-5.0, 50.0}},
        {"limits read in reverse order", full, XLimits{50.0, 20.0}, true, XLimits{20.0, 50.0}},
        {"no curves", full, XLimits{20.0, 50.0}, false, std::nullopt},
        {"no full x-limits", std::nullopt, XLimits{20.0, 50.0}, true, std::nullopt},
        {"x-limits not readable", full, std::nullopt, true, std::nullopt},
        // All X equal: span counts as 1.0, so eps is 1e-6.
        {"zero-width extent, eps to spare", XLimits{5.0, 5.0}, XLimits{5.0 - 2e-6, 5.0 + 2e-6}, true, std::nullopt},
        {"zero-width extent, cut short", XLimits{5.0, 5.0}, XLimits{5.0 + 2e-6, 6.0}, true, XLimits{5.0 + 2e-6, 6.0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = get_plot_zoom_bounds(c.has_curves, c.full, c.current);
        // This has to stop the test on a mismatch, because c.expected is read below whenever got
        // has a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            // Exact equality is right here, since the limits are handed on and not computed anew.
            EXPECT_EQ(got->left, c.expected->left);
            EXPECT_EQ(got->right, c.expected->right);
        }
    }
}

TEST(Zoom, OnADateTimeAxisEpsIsAtLeastAMillionthOfADay) {
    double day = to_day_number(*make_datetime(2024, 1, 5));
    // A millionth of this half-day span would be only 0.0432 seconds. The lower bound of a
    // millionth of a day is 0.0864 seconds, so 0.08 seconds is still no zoom and 0.1 seconds is
    // one.
    XLimits half_day{day, day + 0.5};
    EXPECT_FALSE(get_plot_zoom_bounds(true, half_day, XLimits{day + 0.08 / 86400.0, day + 0.5}));
    EXPECT_TRUE(get_plot_zoom_bounds(true, half_day, XLimits{day + 0.1 / 86400.0, day + 0.5}));
}

TEST(Zoom, RangeDescriptions) {
    // Numbers are cut to six significant digits.
    EXPECT_EQ(range_description({12.3456789, 20.0}, false), "12.3457 bis 20");
    double noon = to_day_number(*make_datetime(2024, 1, 5, 12));
    // Day numbers count in days, so 1.5 / 24 is 90 minutes.
    EXPECT_EQ(range_description({noon, noon + 1.5 / 24}, true), "2024-01-05 12:00:00 bis 2024-01-05 13:30:00");
    // A billion days either way lies outside the calendar. Both ends are tried because each is
    // converted on its own.
    EXPECT_THROW(range_description({-1e9, noon}, true), RangeValueError);
    EXPECT_THROW(range_description({noon, 1e9}, true), RangeValueError);
}

TEST(Zoom, MaskIncludesLimitsAndLeavesMissingXOutside) {
    Column x = Column::floats("Time_s", {1.0, 2.0, NaN, 3.0, 4.0, 5.0});
    ChartZoom narrowed{"Time_s", true, XLimits{2.0, 4.0}};
    ZoomMask m = get_zoom_mask_for_series(x, "numeric", "Time_s", narrowed);
    // These are row positions, not values. Rows 1 and 4 hold the limits 2.0 and 4.0 themselves,
    // and row 2 has no X.
    EXPECT_EQ(m.rows, (std::vector<std::size_t>{1, 3, 4}));
    EXPECT_EQ(m.range_text, "2 bis 4");

    struct Case {
        const char* what;
        ChartZoom zoom;
    };
    // A zoom counts only if a chart is drawn, over the same X label, and with limits. Otherwise
    // the row with the missing X belongs to the result again.
    Case full_cases[] = {
        {"not narrowed", ChartZoom{"Time_s", true, std::nullopt}},
        {"drawn over another X label", ChartZoom{"Time_ms", true, XLimits{2.0, 4.0}}},
        {"no chart drawn", ChartZoom{"Time_s", false, XLimits{2.0, 4.0}}},
    };
    for (auto& c : full_cases) {
        SCOPED_TRACE(c.what);
        ZoomMask all = get_zoom_mask_for_series(x, "numeric", "Time_s", c.zoom);
        EXPECT_EQ(all.rows, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(all.range_text, FULL_RANGE_TOKEN);
    }
}

TEST(Zoom, SortedAndUnsortedXAgreeWithTheRowByRowRule) {
    // Sorted with runs of equal values at the limits, and the same values shuffled with a gap.
    std::vector<double> sorted = {0, 1, 1, 1, 2, 3, 3, 4, 5, 5, 5, 6};
    std::vector<double> shuffled = {5, 1, NaN, 3, 0, 6, 1, 5, 2, 4, 3, 1};
    // The pairs cover runs of equal values at both limits, limits between values, a range reaching
    // past either end, a single point, a gap without any value and an infinite limit. For {1, 5}
    // the sorted list gives rows 1 to 10.
    XLimits limits[] = {{1, 5}, {1.5, 3}, {-10, 0}, {6, 60}, {3, 3}, {2.5, 2.6},
                        {-std::numeric_limits<double>::infinity(), 2}};
    for (auto* xs : {&sorted, &shuffled}) {
        for (auto& b : limits) {
            ZoomMask m = get_zoom_mask_for_series(Column::floats("x", *xs), "numeric", "x", ChartZoom{"x", true, b});
            EXPECT_EQ(m.rows, brute_force(*xs, b.left, b.right)) << b.left << ".." << b.right;
        }
    }
}

TEST(Zoom, DateTimeZoomOutsideTheCalendarIsAValueError) {
    auto data = shared({Column::datetimes("Stamp", {*make_datetime(2024, 1, 1), *make_datetime(2024, 1, 2)}),
                        Column::floats("v", {1, 2})});
    TimelineCandidates tc = prepare_timeline_candidates(*data);
    // Only the left limit is no date, and that is enough to fail.
    ChartZoom zoom{"Stamp", true, XLimits{-1e9, 19724.0}};
    // The same zoom ends in three ways: an exception here, an empty result from try_active_view(),
    // and the full range token from refreshed_range_description().
    EXPECT_THROW(get_active_view(data, tc, "Stamp", &zoom), RangeValueError);
    EXPECT_FALSE(try_active_view(data, tc, "Stamp", &zoom));
    EXPECT_EQ(refreshed_range_description(data, tc, "Stamp", zoom), FULL_RANGE_TOKEN);

    double first = to_day_number(*make_datetime(2024, 1, 1));
    // Half a day either side of the first stamp takes that row in and leaves out the second, which
    // is a whole day later.
    ChartZoom inside{"Stamp", true, XLimits{first - 0.5, first + 0.5}};
    EXPECT_EQ(refreshed_range_description(data, tc, "Stamp", inside), "2023-12-31 12:00:00 bis 2024-01-01 12:00:00");
    ASSERT_TRUE(try_active_view(data, tc, "Stamp", &inside));
    EXPECT_EQ(try_active_view(data, tc, "Stamp", &inside)->size(), 1u);
}

TEST(Zoom, FullXLimitsAreTheFiniteExtent) {
    // The values are unsorted, with NaN in front and infinity inside, so neither the end values
    // nor a plain maximum would give -1 and 7.
    std::vector<double> xs = {NaN, 3.0, -1.0, std::numeric_limits<double>::infinity(), 7.0};
    auto e = finite_extent(xs);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->left, -1.0);
    EXPECT_EQ(e->right, 7.0);
    // Without a finite value there is no extent, which differs from an extent of width zero.
    EXPECT_FALSE(finite_extent(std::vector<double>{NaN, NaN}));
    EXPECT_FALSE(finite_extent(std::vector<double>{}));
}

TEST(Zoom, StatusTextAfterARefresh) {
    // The token is replaced by words, while any other range text is put in unchanged. The numbers
    // are visible curves and all curves.
    EXPECT_EQ(zoom_status_text(Translator("de"), FULL_RANGE_TOKEN, 2, 3),
              "Aktiver Bereich: voller Bereich | sichtbare Kurven: 2/3");
    EXPECT_EQ(zoom_status_text(Translator("en"), "1 bis 2", 1, 1), "Aktiver Bereich: 1 bis 2 | sichtbare Kurven: 1/1");
}
