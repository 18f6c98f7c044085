#pragma once
// A track joined in row order (an XY view coloured by a column), drawn into
// pixels without a paint engine: each stretch from row i to row i + 1 is a
// one-pixel line (widened to a square pen), and each pixel remembers the
// latest stretch through it. A million stretches take a few milliseconds,
// where stroking them one by one takes a paint engine a second; the caller
// turns the stretches into colours.
#include <cstdint>
#include <vector>

#include "core/WorkerPool.h"

namespace veltaro {

// Where the track's numbers land: X from `x_lower` (the left edge of pixel
// column 0) to `x_upper` (the right edge of the last), Y from `y_upper` (the
// top of pixel row 0) down to `y_lower`.
struct RasterArea {
    double x_lower = 0, x_upper = 1, y_lower = 0, y_upper = 1;
    int width = 0, height = 0;
    // Pixels across the pen's square (at least 1).
    int pen = 1;
};

struct TrackRaster {
    int width = 0, height = 0;
    // Row-major, width x height: 0 where no stretch passes, else 1 + the
    // first row of the latest stretch through the pixel.
    std::vector<std::uint32_t> stretch;
};

// The colour step of a row whose stretch is not drawn (a missing colour value).
constexpr std::uint8_t NO_COLOUR_STEP = 255;

// The raster of the stretches of `x`, `y` (the same length) whose both ends
// are finite and whose first row's `step` is not NO_COLOUR_STEP (`step` as
// long as `x`; the caller colours a stretch by its first row's step), over
// `area`; the parts outside it are cut off. The result does not depend on how
// the work is shared: with `pool` the rows are split among its threads and
// the latest stretch still wins everywhere. An area without pixels gives an
// empty raster; an area with an empty X or Y span draws nothing.
TrackRaster raster_track(const std::vector<double>& x, const std::vector<double>& y, const std::vector<std::uint8_t>& step,
                         const RasterArea& area, WorkerPool* pool);

} // namespace veltaro
