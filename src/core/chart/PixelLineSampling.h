#pragma once
// The line a graph over ascending keys draws at one width, as the chart's
// plotting library samples it (its "adaptive sampling"): where the points are
// at least two per pixel on average, each pixel column's run of points becomes
// its lowest and its highest value at fixed places inside the column, with
// the first and the last value where the line comes from or goes on to a
// column further away; otherwise the line is every point. Worked out here on
// plain numbers, so that the drawing pool can do it for several graphs at
// once without touching the plot, which belongs to the window's thread; the
// result is the library's own, point for point.
#include <span>
#include <vector>

#include "core/chart/KeyPixels.h"

namespace veltaro {

struct LinePoint {
    double key = 0, value = 0;
    bool operator==(const LinePoint&) const = default;
};

// The line through (keys[i], values[i]) (keys ascending, both spans of one
// size: the visible points and one beyond each edge) at `pixels`, sampled
// when `adaptive`. A missing value (NaN) is kept as the library keeps it, so
// that the line breaks where it does. Never fails; no points give no line.
std::vector<LinePoint> sample_pixel_line(std::span<const double> keys, std::span<const double> values,
                                         const KeyPixels& pixels, bool adaptive);

} // namespace veltaro
