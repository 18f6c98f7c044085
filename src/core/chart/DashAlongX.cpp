#include "core/chart/DashAlongX.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace veltaro {

namespace {

bool finite(const LinePoint& p) { return std::isfinite(p.key) && std::isfinite(p.value); }

// Whether the steps from point to point are shorter than a pixel along X on average, breaks bridged.
bool dense(std::span<const LinePoint> points) {
    double travel = 0, steps = 0;
    const LinePoint* last = nullptr;
    for (const LinePoint& p : points) {
        if (!finite(p)) continue;
        if (last) {
            travel += std::abs(p.key - last->key);
            ++steps;
        }
        last = &p;
    }
    return steps > travel;
}

} // namespace

std::optional<std::vector<LinePoint>> dash_dense_line(std::span<const LinePoint> points,
                                                      std::span<const double> pattern) {
    assert(!pattern.empty() && pattern.size() % 2 == 0 && "on and off lengths in pairs");
    assert(std::all_of(pattern.begin(), pattern.end(), [](double l) { return l > 0; }) && "positive lengths");
    if (!dense(points)) return std::nullopt;
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<LinePoint> out;
    out.reserve(points.size() + 64);
    auto end_stretch = [&] {
        if (!out.empty() && finite(out.back())) out.push_back({NaN, NaN});
    };
    std::size_t entry = 0;  // the pattern's entry at hand: even ones draw
    double left = pattern[0];
    const LinePoint* last = nullptr;
    bool broken = false;
    for (const LinePoint& p : points) {
        if (!finite(p)) {
            end_stretch();
            broken = last != nullptr;
            continue;
        }
        if (!last) {
            out.push_back(p);
            last = &p;
            continue;
        }
        const double along = std::abs(p.key - last->key);
        // Across a break the pattern goes on, but nothing is drawn there.
        const bool bridged = std::exchange(broken, false);
        double walked = 0;
        // Every end of a dash or a gap inside the step from `last` to `p`.
        while (along - walked >= left) {
            walked += left;
            if (!bridged) {
                const double share = walked / along;
                out.push_back({last->key + (p.key - last->key) * share, last->value + (p.value - last->value) * share});
                if (entry % 2 == 0) end_stretch();
            }
            entry = (entry + 1) % pattern.size();
            left = pattern[entry];
        }
        left -= along - walked;
        if (entry % 2 == 0) out.push_back(p);
        last = &p;
    }
    if (!out.empty() && !finite(out.back())) out.pop_back();
    return out;
}

} // namespace veltaro
