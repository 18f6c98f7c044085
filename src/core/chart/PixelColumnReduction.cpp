#include "core/chart/PixelColumnReduction.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace veltaro {

namespace {

// The whole pixel a key is drawn at, or NaN when the point breaks the line.
double column_of(double key, double value, const KeyPixels& pixels) {
    const double x = pixels.pixel_of(key);
    const bool draws = std::isfinite(x) && !std::isnan(value);
    return draws ? std::floor(x + 0.5) : NAN;
}

} // namespace

std::vector<std::size_t> reduce_to_pixel_columns(std::span<const double> keys, std::span<const double> values,
                                                 const KeyPixels& pixels) {
    assert(keys.size() == values.size());
    assert(pixels.upper != pixels.lower && "an axis range has a size");
    const std::size_t n = keys.size();
    std::vector<std::size_t> kept;
    std::size_t i = 0;
    double column = n > 0 ? column_of(keys[0], values[0], pixels) : NAN;
    while (i < n) {
        if (std::isnan(column)) {
            kept.push_back(i++);
            if (i < n) column = column_of(keys[i], values[i], pixels);
            continue;
        }
        // One run: the points from i on in the same column, none missing.
        std::size_t low = i, high = i, j = i + 1;
        double next = NAN;
        for (; j < n; ++j) {
            next = column_of(keys[j], values[j], pixels);
            if (next != column) break;
            if (values[j] < values[low]) low = j;
            if (values[j] > values[high]) high = j;
        }
        std::array<std::size_t, 4> run{i, low, high, j - 1};
        std::sort(run.begin(), run.end());
        for (std::size_t p : run)
            if (kept.empty() || kept.back() != p) kept.push_back(p);
        i = j;
        column = next;
    }
    return kept;
}

} // namespace veltaro
