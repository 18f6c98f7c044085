/*
 * Thins a line to at most four points for each run of neighbouring points in one device pixel
 * column: the first, the lowest, the highest and the last. A line is reduced whole or in pieces,
 * and the pieces are joined by reducing the kept points once more, which merges a run cut at a
 * boundary. All three share one loop and differ only in how k maps to a position. Points that
 * break the line are all kept, so its gaps survive.
 */
#include "core/chart/PixelColumnReduction.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace veltaro {

namespace {

// The whole device pixel a key is drawn at, or NaN when the point breaks the line.
double column_of(double key, double value, const KeyPixels& pixels, DevicePixels device) {
    const double x = pixels.pixel_of(key) * device.scale + device.offset;
    const bool draws = std::isfinite(x) && !std::isnan(value);
    // Rounds halves upwards: 2.5 gives column 3 and -2.5 gives -2.
    return draws ? std::floor(x + 0.5) : NAN;
}

// The reduction over the points at `positions(k)` for k in [0, n), in that
// order: the whole, a piece or the points that pieces kept.
template <typename Positions>
std::vector<std::size_t> reduce_positions(std::span<const double> keys, std::span<const double> values,
                                          const KeyPixels& pixels, DevicePixels device, std::size_t n,
                                          Positions positions) {
    assert(keys.size() == values.size());
    assert(pixels.upper != pixels.lower && "an axis range has a size");
    auto column_at = [&](std::size_t k) {
        const std::size_t p = positions(k);
        return column_of(keys[p], values[p], pixels, device);
    };
    std::vector<std::size_t> kept;
    std::size_t i = 0;
    double column = n > 0 ? column_at(0) : NAN;
    while (i < n) {
        if (std::isnan(column)) {
            kept.push_back(positions(i++));
            if (i < n) column = column_at(i);
            continue;
        }
        // One run: the points from i on in the same column, none missing.
        std::size_t low = positions(i), high = low, j = i + 1;
        double next = NAN;
        for (; j < n; ++j) {
            next = column_at(j);
            // A NaN column is unequal to any number, so a missing point ends the run as well.
            if (next != column) break;
            const std::size_t p = positions(j);
            // Strict comparisons keep the first of several equal extremes.
            if (values[p] < values[low]) low = p;
            if (values[p] > values[high]) high = p;
        }
        // Sorting restores drawing order, which needs ascending positions. Values 5, 9, 2, 4 at 10
        // to 13 give 10, 12, 11, 13, sorted to 10, 11, 12, 13; a single point gives four equal
        // entries, kept once.
        std::array<std::size_t, 4> run{positions(i), low, high, positions(j - 1)};
        std::sort(run.begin(), run.end());
        for (std::size_t p : run)
            if (kept.empty() || kept.back() != p) kept.push_back(p);
        i = j;
        // Carried over, so the next run's first column is not worked out twice.
        column = next;
    }
    return kept;
}

} // namespace

std::vector<std::size_t> reduce_to_pixel_columns(std::span<const double> keys, std::span<const double> values,
                                                 const KeyPixels& pixels, DevicePixels device) {
    return reduce_piece_to_pixel_columns(keys, values, pixels, device, 0, keys.size());
}

std::vector<std::size_t> reduce_piece_to_pixel_columns(std::span<const double> keys, std::span<const double> values,
                                                       const KeyPixels& pixels, DevicePixels device,
                                                       std::size_t begin, std::size_t end) {
    assert(begin <= end && end <= keys.size());
    return reduce_positions(keys, values, pixels, device, end - begin, [begin](std::size_t k) { return begin + k; });
}

std::vector<std::size_t> join_pixel_column_pieces(std::span<const double> keys, std::span<const double> values,
                                                  const KeyPixels& pixels, DevicePixels device,
                                                  std::span<const std::vector<std::size_t>> pieces) {
    // A lone piece is already fully reduced.
    if (pieces.size() == 1) return pieces.front();
    std::vector<std::size_t> kept;
    for (const std::vector<std::size_t>& piece : pieces) kept.insert(kept.end(), piece.begin(), piece.end());
    assert(std::is_sorted(kept.begin(), kept.end()) && "the pieces come in order");
    return reduce_positions(keys, values, pixels, device, kept.size(), [&kept](std::size_t k) { return kept[k]; });
}

} // namespace veltaro
