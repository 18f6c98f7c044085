/*
 * Checks how plan_panes turns a chart model and the list of drawn channels into one plan per pane.
 * The tests fill the model's panes by hand or through follow_drawn_channels, plan them, and
 * compare curves, titles and legends. A curve's colour and drawing position come from its place in
 * the drawn list, so they stay the same whichever pane holds it.
 */
#include "core/chart/PanePlan.h"

#include <gtest/gtest.h>

using namespace veltaro;

TEST(PanePlan, OnePaneIsTheOneChartDrawing) {
    ChartModel m;
    // After this call the channels stand on the left axis, as "a" still does in the plan; the next
    // two calls move the others.
    follow_drawn_channels(m, {"a", "b", "c"}, 0);
    set_axis_side(m, "b", AxisSide::Right);
    set_axis_side(m, "c", AxisSide::Right);
    std::vector<PanePlan> plans = plan_panes(m, {"a", "b", "c"}, "Wert");
    ASSERT_EQ(plans.size(), 1u);
    const PanePlan& p = plans[0];
    EXPECT_EQ(p.curves, (std::vector<PaneCurve>{{"a", AxisSide::Left, "#1f77b4", 0},
                                                {"b", AxisSide::Right, "#ff7f0e", 1},
                                                {"c", AxisSide::Right, "#2ca02c", 2}}));
    EXPECT_EQ(p.left_title, "Wert");
    // The right title joins the names of the channels on that axis, while the left one is the
    // caller's text unchanged.
    EXPECT_EQ(p.right_title, "b, c");
    EXPECT_EQ(p.legend(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(p.chart_title);
    EXPECT_TRUE(p.x_axis_labels);
}

TEST(PanePlan, CurvesKeepTheirDrawingOrderAndColourInWhateverPane) {
    ChartModel m;
    // The slots were added in another order than the redraw draws them.
    m.panes = {Pane{{{"c", AxisSide::Left}, {"a", AxisSide::Left}}}, Pane{{{"b", AxisSide::Right}}}, Pane{}};
    std::vector<PanePlan> plans = plan_panes(m, {"a", "b", "c", "unheld"}, "Value");
    ASSERT_EQ(plans.size(), 3u);
    // Pane 0 holds c before a, yet the drawn list decides the order; "unheld" is in no pane and
    // falls to the first one.
    EXPECT_EQ(plans[0].legend(), (std::vector<std::string>{"a", "c", "unheld"}));
    // c is second in its pane but third in the drawn list, so it gets the third colour.
    EXPECT_EQ(plans[0].curves[1].colour, "#2ca02c");
    EXPECT_EQ(plans[0].curves[2].colour, "#d62728");
    EXPECT_EQ(plans[0].right_title, "");
    EXPECT_EQ(plans[1].curves, (std::vector<PaneCurve>{{"b", AxisSide::Right, "#ff7f0e", 1}}));
    EXPECT_EQ(plans[1].right_title, "b");
    // A pane without curves still gets a plan, so the plans keep matching the model's panes by
    // index.
    EXPECT_TRUE(plans[2].curves.empty());
    EXPECT_EQ(plans[2].left_title, "Value");
    const bool title_on_top_only = plans[0].chart_title && !plans[1].chart_title && !plans[2].chart_title;
    const bool labels_at_bottom_only = !plans[0].x_axis_labels && !plans[1].x_axis_labels && plans[2].x_axis_labels;
    EXPECT_TRUE(title_on_top_only);
    EXPECT_TRUE(labels_at_bottom_only);
}

TEST(PanePlan, ColoursStartOverAfterTen) {
    ChartModel m;
    std::vector<std::string> drawn;
    for (int i = 0; i < 12; ++i) drawn.push_back("c" + std::to_string(i));
    follow_drawn_channels(m, drawn, 0);
    std::vector<PanePlan> plans = plan_panes(m, drawn, "");
    EXPECT_EQ(plans[0].curves[10].colour, plans[0].curves[0].colour);
    // 11 modulo ten colours is 1, hence the second colour.
    EXPECT_EQ(plans[0].curves[11].colour, "#ff7f0e");
}

TEST(PanePlan, RunsDrawTheirChannelsBesideTheCurrentFilesInTheSameColourWithTheirOwnDash) {
    ChartModel m;
    m.panes = {Pane{{{"a", AxisSide::Left}}}, Pane{{{"b", AxisSide::Right}}}};
    // s.log has only b, so pane 0 gets no curve from it.
    const std::vector<PlannedRun> runs = {{"r.log", 2.5, {"a", "b"}}, {"s.log", -1, {"b"}}};
    std::vector<PanePlan> plans = plan_panes(m, {"a", "b"}, "Wert", runs);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].legend(), (std::vector<std::string>{"a", "r.log: a (+2.5 s)"}));
    EXPECT_EQ(plans[1].legend(), (std::vector<std::string>{"b", "r.log: b (+2.5 s)", "s.log: b (\u22121 s)"}));
    const PaneCurve& s = plans[1].curves[2];
    // Run 0 is the current file, so the listed runs count from 1 and s.log, the second, is 2.
    EXPECT_EQ(s.run, 2u);
    EXPECT_EQ(s.side, AxisSide::Right);
    EXPECT_EQ(s.colour, plans[1].curves[0].colour);
    EXPECT_EQ(plans[1].curves[0].dash, LineDash::Solid);
    EXPECT_NE(plans[1].curves[1].dash, plans[1].curves[2].dash);
    // Three curves of b share the right axis, but the title names the channel once.
    EXPECT_EQ(plans[1].right_title, "b");
    EXPECT_EQ(plans[1].channels_of(0), (std::vector<std::string>{"b"}));
    EXPECT_EQ(plans[1].channels_of(2), (std::vector<std::string>{"b"}));
}
