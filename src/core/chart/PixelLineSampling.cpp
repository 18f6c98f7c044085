#include "core/chart/PixelLineSampling.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

namespace veltaro {

namespace {

// The run of consecutive points that falls into one pixel column.
struct ColumnRun {
    double start_key = 0;  // the key at the column's edge where the axis begins
    std::size_t first = 0, count = 1;
    double lowest = 0, highest = 0;
};

} // namespace

std::vector<LinePoint> sample_pixel_line(std::span<const double> keys, std::span<const double> values,
                                         const KeyPixels& pixels, bool adaptive) {
    assert(keys.size() == values.size());
    const std::size_t n = keys.size();
    std::vector<LinePoint> line;
    if (n == 0) return line;
    // The library counts in int and samples only from two points per pixel
    // of the span the keys cover on.
    constexpr int most = std::numeric_limits<int>::max();
    int worth_sampling_from = most;
    if (adaptive) {
        const double span = std::abs(pixels.pixel_of(keys[0]) - pixels.pixel_of(keys[n - 1]));
        if (2 * span + 2 < double(most)) worth_sampling_from = int(2 * span + 2);
    }
    const bool sample = adaptive && n <= std::size_t(most) && int(n) >= worth_sampling_from;
    if (!sample) {
        line.resize(n);
        for (std::size_t i = 0; i < n; ++i) line[i] = {keys[i], values[i]};
        return line;
    }
    // A column starts at its whole pixel, rounded towards where the axis begins.
    const int direction = pixels.reversed ? -1 : 1;
    const int round_up = pixels.reversed ? 1 : 0;
    auto column_start = [&](double key) { return pixels.key_of(double(int(pixels.pixel_of(key) + round_up))); };
    ColumnRun run{column_start(keys[0]), 0, 1, values[0], values[0]};
    const double column_keys =
        std::abs(run.start_key - pixels.key_of(pixels.pixel_of(run.start_key) + 1.0 * direction));
    double previous_run_end = run.start_key;
    // Closes the run; `next` is the point after it, n after the last run.
    auto close = [&](std::size_t next) {
        if (run.count < 2) {
            line.push_back({keys[run.first], values[run.first]});
            return;
        }
        const bool comes_from_afar = previous_run_end < run.start_key - column_keys;
        const bool goes_on_afar = next < n && keys[next] > run.start_key + column_keys * 2;
        if (comes_from_afar) line.push_back({run.start_key + column_keys * 0.2, values[run.first]});
        line.push_back({run.start_key + column_keys * 0.25, run.lowest});
        line.push_back({run.start_key + column_keys * 0.75, run.highest});
        if (goes_on_afar) line.push_back({run.start_key + column_keys * 0.8, values[next - 1]});
    };
    for (std::size_t i = 1; i < n; ++i) {
        const bool same_column = keys[i] < run.start_key + column_keys;
        if (same_column) {
            // As the library compares: a new lowest is never a new highest too.
            if (values[i] < run.lowest) run.lowest = values[i];
            else if (values[i] > run.highest) run.highest = values[i];
            ++run.count;
            continue;
        }
        close(i);
        previous_run_end = keys[i - 1];
        run = ColumnRun{column_start(keys[i]), i, 1, values[i], values[i]};
    }
    close(n);
    return line;
}

} // namespace veltaro
