#pragma once
// Where the point-value readout's note box goes, and whether it is shown.
#include "core/chart/PixelGeometry.h"
#include "core/timeline/PlotNumbers.h"

namespace veltaro {

struct ReadoutBoxPlace {
    PixelRect box;
    PixelPoint arrow_start;  // the point of the box nearest the anchor
};

// A box of `width` x `height` pixels near `anchor`, whole inside `bounds` (the
// chart widget) wherever it fits: by default its lower left corner `offset`
// pixels right of and above the anchor; where it would leave `bounds` on the
// right it goes left of the anchor, where it would leave at the top it goes
// below. When neither side fits, it takes the roomier side pushed inside; a box
// larger than `bounds` keeps its top left corner visible.
ReadoutBoxPlace place_readout_box(PixelPoint anchor, double width, double height, double offset,
                                  const PixelRect& bounds);

// Whether the anchor (x, y in plot units) lies in the visible plot area: within
// both visible ranges, their limits included (either limit may come first).
// Outside it the box is not drawn.
bool readout_anchor_visible(double x, double y, const XLimits& visible_x, const XLimits& visible_y);

} // namespace veltaro
