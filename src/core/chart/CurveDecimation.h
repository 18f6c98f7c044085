#pragma once
// What a chart needs of a long curve over ascending X: per pixel column the
// points that fix what the column shows (its first and last point, its lowest
// and highest value and its gaps), so that drawing them paints the same
// columns, with every peak, as drawing every point. Only what is handed to
// the plot is thinned: the readout, the exports and the overview read the
// full data.
#include <cstddef>
#include <span>
#include <vector>

namespace veltaro {

// Points kept per pixel column of a curve without gaps (first, lowest, highest, last).
inline constexpr std::size_t DECIMATION_POINTS_PER_COLUMN = 4;

// Positions into `keys`/`values` (ascending, no repeats) worth drawing over the
// key range [left, right] split into `columns` equal pixel columns:
// - every position when the range holds no more than
//   DECIMATION_POINTS_PER_COLUMN points per column (nothing to gain);
// - else, per column, the first and last position, those of the lowest and
//   highest value (the earliest on ties) and, where the column holds missing
//   values (NaN), the first and last of them, so the line breaks there as it
//   would; between two gaps only the extremes of runs that draw a line (two
//   points or more) are kept. At most 12 positions per column, 4 without gaps.
// The nearest position on either side of the range is always included, so the
// line runs on to the plot's edges.
// Preconditions (asserted): keys ascending and finite, values as many as keys.
// `columns` 0 counts as 1; an empty or reversed range keeps only the neighbours
// of `left`.
// The result refers to the caller's arrays and owns nothing else.
std::vector<std::size_t> decimate_min_max(std::span<const double> keys, std::span<const double> values, double left,
                                          double right, std::size_t columns);

} // namespace veltaro
