/*
 * Exercises the functions that change which curve sits in which pane and on which axis side. Each
 * test builds a model from a compact notation, applies one or more changes and compares the whole
 * model, so an unwanted change to order, side or an untouched pane fails as well. Panes are
 * addressed by index from the top, and a refused change returns false and leaves the model as it
 * was.
 */
#include "core/chart/ChartModel.h"

#include <gtest/gtest.h>

using namespace veltaro;

namespace {

// Panes as channel lists; a trailing ">" marks a curve on the right axis.
ChartModel model_of(const std::vector<std::vector<std::string>>& panes) {
    ChartModel m;
    // Drops whatever panes a default model starts with, so that the result has exactly the listed
    // ones.
    m.panes.clear();
    for (const auto& names : panes) {
        Pane p;
        // "b>" becomes the channel b on the right axis and "b" the same channel on the left.
        for (const std::string& n : names)
            p.curves.push_back(n.ends_with(">") ? CurveSlot{n.substr(0, n.size() - 1), AxisSide::Right}
                                               : CurveSlot{n, AxisSide::Left});
        m.panes.push_back(p);
    }
    return m;
}

} // namespace

TEST(ChartModel, FollowsTheDrawnChannelsKeepingPanesAndSides) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> before;
        std::vector<std::string> drawn;
        std::size_t target;
        std::vector<std::vector<std::string>> after;
    } cases[] = {
        {"a fresh chart takes every curve into its one pane", {{}}, {"a", "b"}, 0, {{"a", "b"}}},
        {"a new curve joins the target pane", {{"a"}, {"b>"}}, {"a", "b", "c"}, 1, {{"a"}, {"b>", "c"}}},
        {"a target past the panes means the lowest", {{"a"}, {"b"}}, {"a", "b", "c"}, 7, {{"a"}, {"b", "c"}}},
        {"a curve no longer drawn leaves, its pane stays", {{"a"}, {"b>"}}, {"a"}, 0, {{"a"}, {}}},
        {"nothing drawn empties every pane", {{"a>"}, {"b"}}, {}, 0, {{}, {}}},
    };
    // Target 7 with two panes is cut down to index 1, so c joins b. A pane that loses its last
    // curve stays as an empty one.
    for (const Case& c : cases) {
        ChartModel m = model_of(c.before);
        follow_drawn_channels(m, c.drawn, c.target);
        EXPECT_EQ(m, model_of(c.after)) << c.what;
    }
}

TEST(ChartModel, MovesACurveToAnotherOrANewPane) {
    ChartModel m = model_of({{"a", "b>"}, {"c"}});
    EXPECT_TRUE(move_to_pane(m, "b", 1));
    // The moved curve goes to the end of its new pane and keeps its right axis.
    EXPECT_EQ(m, model_of({{"a"}, {"c", "b>"}}));
    // An index equal to the number of panes, here 2, adds a new pane at the bottom; the emptied
    // top pane remains.
    EXPECT_TRUE(move_to_pane(m, "a", 2));
    EXPECT_EQ(m, model_of({{}, {"c", "b>"}, {"a"}}));
    EXPECT_FALSE(move_to_pane(m, "a", 2)) << "already there";
    // With three panes, 3 would be the next new one, so 4 is out of range.
    EXPECT_FALSE(move_to_pane(m, "a", 4)) << "no such pane, nor the next new one";
    EXPECT_FALSE(move_to_pane(m, "zzz", 0)) << "no such curve";
    EXPECT_EQ(m, model_of({{}, {"c", "b>"}, {"a"}}));
}

TEST(ChartModel, ARemovedPaneGivesItsCurvesToThePaneAbove) {
    struct Case {
        const char* what;
        std::size_t removed;
        bool done;
        std::vector<std::vector<std::string>> after;
    } cases[] = {
        {"a middle pane", 1, true, {{"a", "b>"}, {"d"}}},
        {"the lowest pane", 2, true, {{"a"}, {"b>", "d"}}},
        {"the top pane gives them to the one below, ahead of its own", 0, true, {{"a", "b>"}, {"d"}}},
        {"no such pane", 3, false, {{"a"}, {"b>"}, {"d"}}},
    };
    // Curves of a removed pane are appended to the one above: removing index 2 gives b>, d. The
    // top pane has none above, so its curves go in front of those below: removing index 0 gives a,
    // b>.
    for (const Case& c : cases) {
        ChartModel m = model_of({{"a"}, {"b>"}, {"d"}});
        EXPECT_EQ(remove_pane(m, c.removed), c.done) << c.what;
        EXPECT_EQ(m, model_of(c.after)) << c.what;
    }
    ChartModel one = model_of({{"a"}});
    EXPECT_FALSE(remove_pane(one, 0)) << "the only pane stays";
    EXPECT_EQ(one, model_of({{"a"}}));
}

TEST(ChartModel, SetsTheAxisSideOfAHeldCurveOnly) {
    ChartModel m = model_of({{"a"}, {"b"}});
    EXPECT_TRUE(set_axis_side(m, "b", AxisSide::Right));
    EXPECT_FALSE(set_axis_side(m, "zzz", AxisSide::Right));
    EXPECT_EQ(m, model_of({{"a"}, {"b>"}}));
    EXPECT_EQ(pane_of(m, "b"), std::optional<std::size_t>(1));
    EXPECT_EQ(pane_of(m, "zzz"), std::nullopt);
    // Ends the test before the next line would dereference a null slot.
    ASSERT_NE(slot_of(m, "b"), nullptr);
    EXPECT_EQ(slot_of(m, "b")->side, AxisSide::Right);
}
