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

// The positions (ascending, each once) of the points of (keys[i], values[i])
// to draw at `pixels`: every point whose key or value is missing (NaN) or
// whose key has no finite pixel stays, since it breaks the line; of each run
// of consecutive other points in one pixel column (the pixel x rounded to the
// nearest whole pixel) the first, the lowest value, the highest value and the
// last stay. The two spans have the same size; the result holds positions in
// them.
std::vector<std::size_t> reduce_to_pixel_columns(std::span<const double> keys, std::span<const double> values,
                                                 const KeyPixels& pixels);

} // namespace veltaro
