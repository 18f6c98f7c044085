// The chart as the user arranges it: new channels join the pane last
// clicked, which stays a pane of the model through every rearrangement.
#include <gtest/gtest.h>

#include "core/chart/ChartArrangement.h"

using namespace veltaro;

namespace {

using Names = std::vector<std::string>;

Names channels(const Pane& pane) {
    Names out;
    for (const CurveSlot& slot : pane.curves) out.push_back(slot.channel);
    return out;
}

} // namespace

TEST(ChartArrangement, NewChannelsJoinThePaneLastClickedWhichStaysAPane) {
    ChartArrangement a;
    a.follow_drawn({"A", "B"});
    ASSERT_TRUE(a.move_to_pane("B", 1));
    a.press(7);  // no such pane: the target stays
    EXPECT_EQ(a.target_pane(), 0u);
    a.press(1);
    a.follow_drawn({"A", "B", "C"});
    EXPECT_EQ(channels(a.model().panes[1]), (Names{"B", "C"}));
    // The clicked pane goes: the target moves to the pane that is left.
    ASSERT_TRUE(a.remove_pane(1));
    EXPECT_EQ(a.target_pane(), 0u);
    EXPECT_EQ(channels(a.model().panes[0]), (Names{"A", "B", "C"}));
    EXPECT_FALSE(a.remove_pane(0)) << "the only pane stays";
}

TEST(ChartArrangement, AnEmptyChartOrAnotherFileKeepsTheXYView) {
    ChartArrangement a;
    a.arrange({Pane{{{"A", AxisSide::Right}}}, Pane{{{"B", AxisSide::Left}}}});
    a.press(1);
    a.set_xy(XYView{"Lon", "Lat", std::nullopt, true});
    a.reset_panes();
    EXPECT_EQ(a.model().panes, std::vector<Pane>{Pane{}});
    EXPECT_EQ(a.target_pane(), 0u);
    EXPECT_EQ(a.model().xy, (XYView{"Lon", "Lat", std::nullopt, true}));
}
