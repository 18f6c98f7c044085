#pragma once
// What a curve drawn in row order needs of its points at one width: of the
// consecutive points that fall into the same pixel column it keeps the first,
// the lowest, the highest and the last (the M4 aggregation of Jugel et al.,
// VLDB 2014). The line through the kept points crosses each column from the
// same entry to the same exit and covers the same span between its lowest and
// highest point, so a line drawn without antialiasing sets the same pixels as
// one through every point, while a paint walks a few points per column
// instead of every row. A time line that restarts, a clock reset and an XY
// track (a closed loop) all keep their order: only runs within one column
// are thinned.
#include <cstddef>
#include <span>
#include <vector>

#include "core/chart/KeyPixels.h"

namespace veltaro {

// Where the painter's device puts a plot pixel: x times `scale` plus
// `offset` (its transform along X; a screen of two device pixels per point,
// a picture drawn at a larger scale). The plot's own pixels are scale 1, offset 0.
struct DevicePixels {
    double scale = 1, offset = 0;
    bool operator==(const DevicePixels&) const = default;
};

// The positions (ascending, each once) of the points of (keys[i], values[i])
// to draw at `pixels` on `device`: every point whose key or value is missing
// (NaN) or whose key has no finite pixel stays, since it breaks the line; of
// each run of consecutive other points in one device pixel column (the
// device x rounded to the nearest whole pixel) the first, the lowest value,
// the highest value and the last stay. The two spans have the same size; the
// result holds positions in them.
std::vector<std::size_t> reduce_to_pixel_columns(std::span<const double> keys, std::span<const double> values,
                                                 const KeyPixels& pixels, DevicePixels device = {});

// The same over the points at positions [begin, end) of the spans alone: a
// piece of the work, which join_pixel_column_pieces puts together. The
// positions are those in the whole spans.
std::vector<std::size_t> reduce_piece_to_pixel_columns(std::span<const double> keys, std::span<const double> values,
                                                       const KeyPixels& pixels, DevicePixels device,
                                                       std::size_t begin, std::size_t end);

// The reduction of the whole from those of consecutive pieces that cover it
// in order ([0, a), [a, b), ... up to keys.size()): exactly
// reduce_to_pixel_columns(keys, values, pixels, device). A run cut by a piece's
// end keeps the first, lowest, highest and last of each part, among which
// are those of the whole run, so reducing the kept points once more finds them.
std::vector<std::size_t> join_pixel_column_pieces(std::span<const double> keys, std::span<const double> values,
                                                  const KeyPixels& pixels, DevicePixels device,
                                                  std::span<const std::vector<std::size_t>> pieces);

} // namespace veltaro
