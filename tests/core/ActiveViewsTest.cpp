// The window's view owner: a prepared first redraw serves the one redraw it
// was prepared for, once, and is prepared anew when the Y list changed since.
#include <gtest/gtest.h>

#include "core/chart/ActiveViews.h"
#include "core/chart/ChartPlan.h"
#include "support/ColumnMaker.h"

using namespace veltaro;
using veltaro::test::shared;

namespace {

struct File {
    std::shared_ptr<const Dataset> data;
    TimelineCandidates candidates;
};

// Each call makes a new dataset: two results are equal in content but are different objects, which
// the test of another file's data relies on.
File file() {
    File f;
    f.data = shared({Column::floats("Time_s", {0, 1, 2, 3}), Column::floats("a", {1, 2, 3, 4}),
                     Column::floats("b", {4, 3, 2, 1})},
                    {0, 1, 2, 3});
    f.candidates = prepare_timeline_candidates(*f.data);
    return f;
}

} // namespace

TEST(ActiveViews, APreparedFirstRedrawServesItsOwnRedrawOnce) {
    const File f = file();
    ActiveViews views;
    views.keep_first(prepare_first_redraw(f.data, f.candidates, YListState{}));
    const FirstRedraw& first = views.first_for(f.data, f.candidates, YListState{});
    // Copied, because `first` refers to what `views` holds, and the loop below replaces and takes
    // that.
    const std::string x = first.x_label;
    const std::vector<std::string> selected = first.selected;
    ASSERT_FALSE(selected.empty());

    struct Case {
        const char* what;
        std::shared_ptr<const Dataset> data;
        std::string x;
        std::vector<std::string> selected;
        bool served;
    };
    const File other = file();
    // Each refused case changes just one of data, X axis and selection. The last one relies on the
    // prepared selection being something other than "b" alone.
    const Case cases[] = {
        {"the same redraw", f.data, x, selected, true},
        {"other data of the same shape", other.data, x, selected, false},
        {"another X axis", f.data, "Zeilennummer", selected, false},
        {"another selection", f.data, x, {"b"}, false},
    };
    for (const Case& c : cases) {
        // Kept anew for each case, since asking for it uses it up even when the request does not
        // match.
        views.keep_first(prepare_first_redraw(f.data, f.candidates, YListState{}));
        std::optional<FirstRedraw> taken = views.take_first(c.data, c.x, c.selected);
        EXPECT_EQ(taken.has_value(), c.served) << c.what;
        EXPECT_FALSE(views.has_first()) << c.what << ": a prepared redraw serves once";
        // Asks with the matching arguments, so an empty answer can only mean that nothing is kept
        // any more.
        EXPECT_FALSE(views.take_first(f.data, x, selected)) << c.what;
    }
}

TEST(ActiveViews, AFirstRedrawOfAnotherYListIsPreparedAgain) {
    const File f = file();
    ActiveViews views;
    views.keep_first(prepare_first_redraw(f.data, f.candidates, YListState{}));
    // Differs from the default state the first redraw was prepared with, so the kept one does not
    // fit. Of the three columns only "b" is then listed.
    const YListState searched{"b", true, {}};
    const FirstRedraw& again = views.first_for(f.data, f.candidates, searched);
    EXPECT_EQ(again.state, searched);
    EXPECT_EQ(again.listed, std::vector<std::string>({"b"}));
    // Asked again with the same state, the kept one is it.
    EXPECT_EQ(&views.first_for(f.data, f.candidates, searched), &again);
}

TEST(ActiveViews, ViewsEqualTheActiveViewsBuiltAfresh) {
    const File f = file();
    ActiveViews views;
    const ChartZoom zoom = chart_zoom("Time_s", true, XLimits{0, 3}, XLimits{1, 2});
    // The cast gives both list elements the same pointer type, without which the loop's list has
    // no deducible type. The null pointer stands for no zoom.
    for (const ChartZoom* z : {static_cast<const ChartZoom*>(nullptr), &zoom}) {
        std::optional<ActiveView> kept = views.view(f.data, f.candidates, "Time_s", z);
        std::optional<ActiveView> fresh = try_active_view(f.data, f.candidates, "Time_s", z);
        ASSERT_TRUE(kept && fresh);
        EXPECT_EQ(kept->rows, fresh->rows);
        EXPECT_EQ(kept->range_text, fresh->range_text);
        // Comes after the comparisons because it moves the view away; the second pass then builds
        // with a recycled view at hand.
        views.recycle(std::move(*kept));
    }
}

TEST(ActiveViews, FollowersAreShownTheViewsTheyAreAskedForInTheOrderAsked) {
    const File f = file();
    ActiveViews views;
    std::vector<std::string> seen;
    auto follower = [&](const char* name) {
        // Takes `name` by value, since the parameter is gone by the time the follower is called,
        // but `seen` by reference so that all followers write to one list.
        return [&seen, name](const std::optional<ActiveView>& zoomed) {
            seen.push_back(std::string(name) + (zoomed ? ":" + std::to_string(zoomed->size()) : ":none"));
        };
    };
    views.add_follower(ViewFollower::Table, follower("table"));
    views.add_follower(ViewFollower::Overview, follower("overview"));
    const std::optional<ActiveView> view = views.view(f.data, f.candidates, "Time_s");
    // Names the overview first although the table was added first, so the order of the request and
    // not of adding has to decide.
    views.show_zoomed(view, {ViewFollower::Overview, ViewFollower::Table});
    // Nothing was added for XYView, so asking for it leaves no entry. The table is still called
    // for an absent view and writes "table:none".
    views.show_zoomed(std::nullopt, {ViewFollower::Table, ViewFollower::XYView});
    EXPECT_EQ(seen, (std::vector<std::string>{"overview:4", "table:4", "table:none"}));
}

TEST(ActiveViews, TheZoomCountsOnlyOverTheXTheChartWasDrawnOver) {
    ActiveViews views;
    const XLimits full{0, 3}, narrowed{1, 2};
    EXPECT_FALSE(zoom_narrows(views.zoom(true, full, narrowed), "Time_s")) << "nothing drawn yet";
    views.note_drawn_over("Time_s", true);
    EXPECT_TRUE(zoom_narrows(views.zoom(true, full, narrowed), "Time_s"));
    EXPECT_FALSE(zoom_narrows(views.zoom(true, full, narrowed), "Zeit"));
    // A redraw that found no rows leaves what was known of the axis.
    views.note_drawn_over("Zeit", std::nullopt);
    // The label moves on to the new axis, while the date-time flag stays true from the earlier
    // call because this one brought no value for it.
    EXPECT_EQ(views.drawn_x_label(), "Zeit");
    EXPECT_TRUE(views.drawn_datetime());
    views.forget_zoom();
    // Same limits and same axis as drawn, yet nothing is narrowed until a drawing is noted again.
    EXPECT_FALSE(zoom_narrows(views.zoom(true, full, narrowed), "Zeit"));
}
