/*
 * Tests the step that decides what a redraw shows: the outcome, the channels drawn in order, and
 * the X numbers that the curves share. plan_redraw takes a view and the selected names, and may be
 * handed a PlotX from an earlier plan to reuse. Other tests cover the pieces that make such reuse
 * possible: telling whether two views have the same rows and X, whether a view has grown from
 * another, and extending a known PlotX by the added rows. Equality of data is a matter of shared
 * storage here, not of equal values.
 */
#include "core/chart/ChartPlan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/ColumnMaker.h"
#include "support/ViewFixture.h"

using namespace veltaro;
using veltaro::test::make_view;
using veltaro::test::numeric_view;

namespace {

// Each column has its use: t is out of order, word is text and cannot be plotted, and b has a
// missing value yet still counts as a curve.
Dataset sample() {
    return Dataset({Column::floats("t", {3.0, 1.0, 2.0}), Column::integers("a", {1, 2, 3}),
                    veltaro::test::text_column("word", {"x", "y", "z"}), Column::floats("b", {0.5, NAN, 1.5})});
}

} // namespace

TEST(ChartPlan, DrawsTheSelectedNumericColumnsOfTheViewInSelectionOrder) {
    struct Case {
        std::vector<std::string> selected;
        RedrawOutcome outcome;
        std::vector<std::string> drawn;
    } cases[] = {
        {{}, RedrawOutcome::NoSelection, {}},
        {{"word"}, RedrawOutcome::NothingPlottable, {}},
        {{"absent", "word"}, RedrawOutcome::NothingPlottable, {}},
        {{"b", "word", "a"}, RedrawOutcome::Curves, {"b", "a"}},
        {{"a", "absent"}, RedrawOutcome::Curves, {"a"}},
    };
    ActiveView view = numeric_view(sample(), "t");
    // Names that are absent or not numeric are left out, and the rest keep the order of selection
    // rather than that of the dataset: b, word, a draws b, a.
    for (const Case& c : cases) {
        ChartPlan plan = plan_redraw(view, c.selected);
        EXPECT_EQ(plan.outcome, c.outcome) << ::testing::PrintToString(c.selected);
        EXPECT_EQ(plan.drawn, c.drawn) << ::testing::PrintToString(c.selected);
    }
}

TEST(ChartPlan, AViewWithoutRowsDrawsNothingWhateverIsSelected) {
    ActiveView empty = make_view(Dataset({Column::floats("a", {})}), Column::floats("t", {}), "numeric", "t");
    ChartPlan plan = plan_redraw(empty, {"a"});
    EXPECT_EQ(plan.outcome, RedrawOutcome::NoRows);
    EXPECT_TRUE(plan.drawn.empty());
    // An empty selection is reported ahead of missing rows, so the reason shown is the one the
    // user can act on first.
    EXPECT_EQ(plan_redraw(empty, {}).outcome, RedrawOutcome::NoSelection);
}

TEST(ChartPlan, CurvesCarryTheSharedXItsOrderAndItsFiniteExtent) {
    ChartPlan unsorted = plan_redraw(numeric_view(sample(), "t"), {"a"});
    ASSERT_FALSE(unsorted.x.numbers.empty());
    // The numbers stay in row order; nothing sorts them. The extent is therefore the smallest and
    // largest value, 1 and 3, and not the first and last, 3 and 2.
    EXPECT_EQ(unsorted.x.numbers.to_vector(), (std::vector<double>{3.0, 1.0, 2.0}));
    EXPECT_FALSE(unsorted.x.ascending);
    ASSERT_TRUE(unsorted.x.full_xlim);
    EXPECT_EQ(unsorted.x.full_xlim->left, 1.0);
    EXPECT_EQ(unsorted.x.full_xlim->right, 3.0);
    EXPECT_FALSE(unsorted.datetime);

    // With no finite X there is no extent to give, but the outcome is still Curves; users of the
    // plan must test full_xlim before reading it.
    ActiveView missing_x = make_view(sample(), Column::floats("t", {NAN, NAN, NAN}), "numeric", "t");
    ChartPlan no_extent = plan_redraw(missing_x, {"a"});
    EXPECT_EQ(no_extent.outcome, RedrawOutcome::Curves);
    EXPECT_FALSE(no_extent.x.full_xlim);

    // Nothing drawn: no X numbers are worked out.
    EXPECT_TRUE(plan_redraw(numeric_view(sample(), "t"), {"word"}).x.numbers.empty());
}

TEST(ChartPlan, AKnownXIsSharedByCurvesOnly) {
    ActiveView view = numeric_view(sample(), "t");
    ChartPlan first = plan_redraw(view, {"a"});
    ChartPlan again = plan_redraw(view, {"b", "a"}, &first.x);
    // same_as checks that both plans hold the same storage, which equal but recomputed numbers
    // would not satisfy.
    EXPECT_TRUE(again.x.numbers.same_as(first.x.numbers));
    EXPECT_EQ(again.x.ascending, first.x.ascending);
    EXPECT_EQ(again.drawn, (std::vector<std::string>{"b", "a"}));
    // A known X is not handed on when nothing is drawn, so empty numbers hold for such a plan
    // either way.
    EXPECT_TRUE(plan_redraw(view, {"word"}, &first.x).x.numbers.empty());
}

TEST(ChartPlan, ViewsAgreeOnlyOverTheSameRowsDatasetAndX) {
    ActiveView view = numeric_view(sample(), "t");
    ActiveView fewer_rows = view;
    fewer_rows.rows.pop_back();
    ActiveView other_x = view;
    other_x.x_label = "a";
    ActiveView other_mode = view;
    other_mode.mode = "index";
    // Built from a second call of sample(): the values are equal, but it is another dataset, so
    // the views must not agree.
    ActiveView other_data = numeric_view(sample(), "t");
    EXPECT_TRUE(same_rows_and_x(view, ActiveView(view)));
    for (const ActiveView* other : {&fewer_rows, &other_x, &other_mode, &other_data})
        EXPECT_FALSE(same_rows_and_x(view, *other));
}

TEST(ChartPlan, ADateTimeAxisIsToldAlsoWhenNothingIsDrawn) {
    Dataset data({Column::datetimes("when", {0, 86'400'000'000}), veltaro::test::text_column("word", {"x", "y"})});
    // The column has to be copied out before data is moved into the view below, because find
    // returns a pointer into data.
    Column when = *data.find("when");
    ActiveView view = make_view(std::move(data), std::move(when), "datetime", "when");
    EXPECT_TRUE(plan_redraw(view, {"word"}).datetime);
    // A date-time column is an X axis, not a curve.
    EXPECT_EQ(plan_redraw(view, {"when"}).outcome, RedrawOutcome::NothingPlottable);
}

TEST(ChartPlan, EachEmptyOutcomeHasItsReasonTitle) {
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::NoSelection), "plot_reason_no_y");
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::NoRows), "plot_reason_no_visible_data");
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::NothingPlottable), "plot_reason_no_plottable");
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::Curves), "");
}

// The arguments are the X label, whether a chart is drawn, the full extent and the current limits.
// Bounds are set only when a chart is drawn, the full extent is known and the current limits
// differ from it; 2 to 5 within 0 to 10 qualifies.
TEST(ChartPlan, TheZoomNarrowsOnlyADrawnChart) {
    XLimits full{0.0, 10.0}, narrow{2.0, 5.0};
    ChartZoom zoomed = chart_zoom("t", true, full, narrow);
    EXPECT_EQ(zoomed.last_plot_x_label, "t");
    EXPECT_TRUE(zoomed.chart_drawn);
    ASSERT_TRUE(zoomed.bounds);
    EXPECT_EQ(zoomed.bounds->left, 2.0);
    EXPECT_FALSE(chart_zoom("t", false, full, narrow).bounds);
    EXPECT_FALSE(chart_zoom("t", true, full, full).bounds);
    EXPECT_FALSE(chart_zoom("t", true, std::nullopt, narrow).bounds);
}

TEST(ChartPlan, GrownXEqualsTheXOfAllRows) {
    // Earlier and later X numbers as the plot reads them; the grown X's
    // numbers, order and extent are those worked out over all rows at once.
    struct Case {
        const char* what;
        std::vector<double> earlier, later;
    } cases[] = {
        {"ascending on", {0, 1, 2}, {2, 3}},
        {"later rows start lower", {0, 1, 2}, {1.5, 3}},
        {"later rows not ascending", {0, 1}, {3, 2}},
        {"a missing X later", {0, 1}, {NAN, 4}},
        {"a missing X before", {0, NAN}, {2, 3}},
        {"nothing before", {}, {5, -1}},
        {"nothing later", {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each part can ascend on its own while the whole does not: 0, 1, 2 followed by 1.5, 3
        // drops at the seam, so extending must compare the last earlier number with the first
        // later one.
        std::vector<double> all = c.earlier;
        all.insert(all.end(), c.later.begin(), c.later.end());
        // t is selected as its own curve because X numbers are worked out only when something is
        // drawn. With no earlier rows this plan has no numbers, and growing has to start from
        // that.
        const PlotX before = plan_redraw(numeric_view(Dataset({Column::floats("t", c.earlier)}), "t"), {"t"}).x;
        const PlotX whole = plan_redraw(numeric_view(Dataset({Column::floats("t", all)}), "t"), {"t"}).x;
        const PlotX grown = grown_plot_x(before, numeric_view(Dataset({Column::floats("t", all)}), "t"));
        ASSERT_EQ(grown.numbers.size(), all.size());
        // NaN is unequal to itself, so two missing numbers need their own test to count as a
        // match.
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_TRUE(grown.numbers[i] == all[i] || (std::isnan(grown.numbers[i]) && std::isnan(all[i])));
        EXPECT_EQ(grown.ascending, whole.ascending);
        // Both extents must be present or absent together; otherwise the lines below could read an
        // empty optional.
        ASSERT_EQ(grown.full_xlim.has_value(), whole.full_xlim.has_value());
        if (whole.full_xlim) {
            EXPECT_EQ(grown.full_xlim->left, whole.full_xlim->left);
            EXPECT_EQ(grown.full_xlim->right, whole.full_xlim->right);
        }
    }
}

TEST(ChartPlan, AViewGrowsFromOneOfEveryRowOverTheXItGrewFrom) {
    const auto view_of = [](const Dataset& d, std::string range = std::string(FULL_RANGE_TOKEN)) {
        ActiveView v = numeric_view(d, "t");
        // Points X at the dataset's own first column, so that the storage shared between a dataset
        // and its extension can be recognised.
        v.x_values = d.column_ptr(0);
        v.range_text = std::move(range);
        return v;
    };
    const Dataset earlier({Column::floats("t", {0, 1})});
    const Dataset grown = earlier.with_rows_of(Dataset({Column::floats("t", {2})}));
    // Built in a chain: again extends grown, which extends earlier, ending with t at 0, 1, 2, 3.
    const Dataset again = grown.with_rows_of(Dataset({Column::floats("t", {3})}));
    const Dataset unrelated({Column::floats("t", {0, 1, 2})});
    // The older view comes first, the newer one second. A view also counts as grown from itself,
    // with no rows added, as the next line shows.
    EXPECT_TRUE(view_grows_from(view_of(grown), view_of(again)));
    EXPECT_TRUE(view_grows_from(view_of(earlier), view_of(earlier)));
    EXPECT_FALSE(view_grows_from(view_of(grown), view_of(unrelated))) << "the same values in other storage";
    EXPECT_FALSE(view_grows_from(view_of(grown, "0 bis 1"), view_of(again))) << "a zoomed view";
    ActiveView fewer = view_of(grown);
    // Two of the three rows of grown: the storage is shared, but a view that skips rows cannot be
    // continued by appending.
    fewer.rows = {0, 1};
    EXPECT_FALSE(view_grows_from(fewer, view_of(again))) << "not every row";
}
