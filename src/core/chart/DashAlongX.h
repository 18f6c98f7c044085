#pragma once
// Dashes on a line whose points stand closer than a pixel along X. A dash
// pattern measured along the path, as a pen lays it, is lost there: each
// pixel column's run of points zigzags up and down, so the dashes fall inside
// the zigzags and the line draws as a solid band, at many times the cost of a
// solid line. Measured along X instead, the pattern shows as gaps across the
// band, the same pattern at the same lengths, and each dash is a solid stretch.
#include <optional>
#include <span>
#include <vector>

#include "core/chart/PixelLineSampling.h"

namespace veltaro {

// The dashes of `pattern` (lengths in pixels: on, off, on, off, ...; an even,
// non-zero count of positive lengths) along the line through `points` (pixel
// positions in drawing order), measured along X from the first point, as
// points with a NaN point between one dash and the next. A NaN point of the
// line breaks it as before; the pattern goes on across the break. Nothing
// when the points stand at least a pixel apart along X on average, where a
// pen's own dashes show: the caller draws the line as it is. Never fails.
std::optional<std::vector<LinePoint>> dash_dense_line(std::span<const LinePoint> points,
                                                      std::span<const double> pattern);

} // namespace veltaro
