/*
 * Checks where the readout box is placed beside its anchor and when it is left out.
 * place_readout_box works in pixels: it takes anchor, box size, offset and the bounds of the
 * widget and gives the box and the start of its arrow. readout_anchor_visible works in axis values
 * and only compares the anchor with the visible limits.
 */
#include <gtest/gtest.h>

#include "core/chart/ReadoutBoxPlacement.h"

using namespace veltaro;

TEST(ReadoutBoxPlacement, TheBoxStaysWholeByFlippingToTheOtherSideOfItsAnchor) {
    const PixelRect widget{0, 0, 800, 600};
    constexpr double W = 200, H = 80, OFFSET = 19;
    struct Case {
        const char* what;
        PixelRect bounds;
        PixelPoint anchor;
        double left, top;
        PixelPoint arrow_start;
    };
    // Y grows downwards. For {300, 300} the left is 300 + 19 = 319 and the top 300 - 19 - 80 =
    // 201. At x = 700 the right side would end at 919, past 800, so the left becomes 700 - 19 -
    // 200 = 481. At 581 the box ends at exactly 800 and still fits. In the 400 wide widget the
    // left side is roomier, and its -9 is pushed to 0. The arrow starts at the point of the box
    // nearest to the anchor.
    const Case cases[] = {
        {"room everywhere: right of and above the anchor", widget, {300, 300}, 319, 201, {319, 281}},
        {"near the right edge: left of it", widget, {700, 300}, 481, 201, {681, 281}},
        {"near the top: below it", widget, {300, 40}, 319, 59, {319, 59}},
        {"in the upper right corner: left of and below it", widget, {790, 10}, 571, 29, {771, 29}},
        {"just fits on the right", widget, {581, 300}, 600, 201, {600, 281}},
        {"fits on neither side: the roomier side pushed inside", {0, 0, 400, 600}, {210, 300}, 0, 201, {200, 281}},
        {"larger than the widget: its left edge stays visible", {0, 0, 150, 600}, {100, 300}, 0, 201, {100, 281}},
        {"a widget that does not start at zero", {100, 50, 800, 600}, {880, 60}, 661, 79, {861, 79}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadoutBoxPlace p = place_readout_box(c.anchor, W, H, OFFSET, c.bounds);
        EXPECT_DOUBLE_EQ(p.box.left, c.left);
        EXPECT_DOUBLE_EQ(p.box.top, c.top);
        EXPECT_DOUBLE_EQ(p.box.width, W);
        EXPECT_DOUBLE_EQ(p.box.height, H);
        EXPECT_DOUBLE_EQ(p.arrow_start.x, c.arrow_start.x);
        EXPECT_DOUBLE_EQ(p.arrow_start.y, c.arrow_start.y);
    }
}

TEST(ReadoutBoxPlacement, NoBoxWhileTheAnchorIsOutsideTheVisibleArea) {
    const XLimits x{2.16, 10.5}, y{-0.5, 10.5};
    struct Case {
        double ax, ay;
        bool visible;
    };
    // Both axes have to hold: at {5.0, 11.0} the x value fits, but 11.0 lies above 10.5 and hides
    // the box.
    const Case cases[] = {
        {2.0, 2.0, false},   // the nearest row left of a view that starts between rows
        {2.16, 2.0, true},   // limits count as inside
        {10.5, 10.5, true},
        {5.0, 11.0, false},  // a value above the visible range
        {5.0, -0.6, false},
        {5.0, 5.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << ", " << c.ay);
        EXPECT_EQ(readout_anchor_visible(c.ax, c.ay, x, y), c.visible);
        // Limits read from a reversed axis come the other way round.
        EXPECT_EQ(readout_anchor_visible(c.ax, c.ay, {x.right, x.left}, {y.right, y.left}), c.visible);
    }
}
