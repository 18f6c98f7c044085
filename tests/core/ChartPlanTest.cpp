/*
 * Tests the planning step before a chart is redrawn: from a view and the selected names,
 * plan_redraw decides whether curves are drawn, which ones, and over which X. The plan's outcome
 * then selects a reason key when there is nothing to show. Other tests cover handing the X of one
 * plan to the next, comparing two views, and remembering the zoom. The views are built in memory
 * from small datasets.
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

// The data is picked for its awkward parts: t is not ascending, word is not numeric, and b has a
// missing value but still counts as plottable.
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
    // Unknown and non-numeric names are skipped silently. They change the outcome only when no
    // plottable name remains, and the drawn names follow the selection order, not the column
    // order.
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
    // An empty selection is reported ahead of missing rows, so the order of the two checks matters
    // when both apply.
    EXPECT_EQ(plan_redraw(empty, {}).outcome, RedrawOutcome::NoSelection);
}

TEST(ChartPlan, CurvesCarryTheSharedXItsOrderAndItsFiniteExtent) {
    ChartPlan unsorted = plan_redraw(numeric_view(sample(), "t"), {"a"});
    ASSERT_TRUE(unsorted.x.numbers);
    // The numbers stay in row order, hence not ascending. The extent must come from the minimum
    // and maximum, 1 and 3, since the first and last entries are 3 and 2.
    EXPECT_EQ(*unsorted.x.numbers, (std::vector<double>{3.0, 1.0, 2.0}));
    EXPECT_FALSE(unsorted.x.ascending);
    ASSERT_TRUE(unsorted.x.full_xlim);
    EXPECT_EQ(unsorted.x.full_xlim->left, 1.0);
    EXPECT_EQ(unsorted.x.full_xlim->right, 3.0);
    EXPECT_FALSE(unsorted.datetime);

    // An X with no finite value still yields curves but no extent, so full_xlim has to be tested
    // before it is read.
    ActiveView missing_x = make_view(sample(), Column::floats("t", {NAN, NAN, NAN}), "numeric", "t");
    ChartPlan no_extent = plan_redraw(missing_x, {"a"});
    EXPECT_EQ(no_extent.outcome, RedrawOutcome::Curves);
    EXPECT_FALSE(no_extent.x.full_xlim);

    // Nothing drawn: no X numbers are worked out.
    EXPECT_FALSE(plan_redraw(numeric_view(sample(), "t"), {"word"}).x.numbers);
}

TEST(ChartPlan, AKnownXIsSharedByCurvesOnly) {
    ActiveView view = numeric_view(sample(), "t");
    ChartPlan first = plan_redraw(view, {"a"});
    // The third argument passes in the X of an earlier plan for the same view. The selection may
    // differ, because X does not depend on which curves are drawn.
    ChartPlan again = plan_redraw(view, {"b", "a"}, &first.x);
    EXPECT_EQ(again.x.numbers, first.x.numbers);
    EXPECT_EQ(again.x.ascending, first.x.ascending);
    EXPECT_EQ(again.drawn, (std::vector<std::string>{"b", "a"}));
    // Even a known X is left out of a plan that draws nothing.
    EXPECT_FALSE(plan_redraw(view, {"word"}, &first.x).x.numbers);
}

TEST(ChartPlan, ViewsAgreeOnlyOverTheSameRowsDatasetAndX) {
    ActiveView view = numeric_view(sample(), "t");
    ActiveView fewer_rows = view;
    fewer_rows.rows.pop_back();
    ActiveView other_x = view;
    other_x.x_label = "a";
    ActiveView other_mode = view;
    other_mode.mode = "index";
    // Built from a second sample() with equal contents, and it must still not match: equal values
    // do not make it the same dataset. A copy of the view, by contrast, does agree.
    ActiveView other_data = numeric_view(sample(), "t");
    EXPECT_TRUE(same_rows_and_x(view, ActiveView(view)));
    for (const ActiveView* other : {&fewer_rows, &other_x, &other_mode, &other_data})
        EXPECT_FALSE(same_rows_and_x(view, *other));
}

TEST(ChartPlan, ADateTimeAxisIsToldAlsoWhenNothingIsDrawn) {
    Dataset data({Column::datetimes("when", {0, 86'400'000'000}), veltaro::test::text_column("word", {"x", "y"})});
    // Copied out first, because data is moved into the view on the next line.
    Column when = *data.find("when");
    ActiveView view = make_view(std::move(data), std::move(when), "datetime", "when");
    // The flag describes the axis and not the curves, so it has to be set on the path that finds
    // nothing plottable too.
    EXPECT_TRUE(plan_redraw(view, {"word"}).datetime);
    // A date-time column is an X axis, not a curve.
    EXPECT_EQ(plan_redraw(view, {"when"}).outcome, RedrawOutcome::NothingPlottable);
}

TEST(ChartPlan, EachEmptyOutcomeHasItsReasonTitle) {
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::NoSelection), "plot_reason_no_y");
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::NoRows), "plot_reason_no_visible_data");
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::NothingPlottable), "plot_reason_no_plottable");
    // With curves on the chart there is nothing to explain, so the key is empty.
    EXPECT_EQ(redraw_reason_key(RedrawOutcome::Curves), "");
}

TEST(ChartPlan, TheZoomNarrowsOnlyADrawnChart) {
    XLimits full{0.0, 10.0}, narrow{2.0, 5.0};
    // Bounds are stored only if the chart is drawn, its full range is known and the current range
    // differs from it. The three calls at the end each break one of these conditions.
    ChartZoom zoomed = chart_zoom("t", true, full, narrow);
    EXPECT_EQ(zoomed.last_plot_x_label, "t");
    EXPECT_TRUE(zoomed.chart_drawn);
    ASSERT_TRUE(zoomed.bounds);
    EXPECT_EQ(zoomed.bounds->left, 2.0);
    EXPECT_FALSE(chart_zoom("t", false, full, narrow).bounds);
    EXPECT_FALSE(chart_zoom("t", true, full, full).bounds);
    EXPECT_FALSE(chart_zoom("t", true, std::nullopt, narrow).bounds);
}
