#include "core/chart/ReadoutBoxPlacement.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace veltaro {

namespace {

// The start of a box of `size` along one axis inside [low, high]: `offset`
// after the anchor or before it, the preferred side first, the other side
// where only that fits, else the roomier side pushed inside; a box larger
// than the room keeps its start edge visible.
double place_along(double anchor, double size, double offset, bool prefer_after, double low, double high) {
    const double after = anchor + offset, before = anchor - offset - size;
    const bool after_fits = after + size <= high;
    const bool before_fits = before >= low;
    const bool preferred_fits = prefer_after ? after_fits : before_fits;
    const bool other_fits = prefer_after ? before_fits : after_fits;
    const bool more_room_after = high - anchor >= anchor - low;
    double start;
    if (preferred_fits) start = prefer_after ? after : before;
    else if (other_fits) start = prefer_after ? before : after;
    else start = more_room_after ? after : before;
    return std::max(low, std::min(start, high - size));
}

bool within(double v, const XLimits& limits) {
    return v >= std::min(limits.left, limits.right) && v <= std::max(limits.left, limits.right);
}

} // namespace

ReadoutBoxPlace place_readout_box(PixelPoint anchor, double width, double height, double offset,
                                  const PixelRect& bounds) {
    assert(width >= 0 && height >= 0 && offset >= 0);
    ReadoutBoxPlace place;
    place.box.width = width;
    place.box.height = height;
    place.box.left = place_along(anchor.x, width, offset, true, bounds.left, bounds.right());
    // Up the screen is towards smaller y: above the anchor is the "before" side.
    place.box.top = place_along(anchor.y, height, offset, false, bounds.top, bounds.bottom());
    place.arrow_start = {std::clamp(anchor.x, place.box.left, place.box.right()),
                         std::clamp(anchor.y, place.box.top, place.box.bottom())};
    return place;
}

bool readout_anchor_visible(double x, double y, const XLimits& visible_x, const XLimits& visible_y) {
    return within(x, visible_x) && within(y, visible_y);
}

} // namespace veltaro
