#pragma once
// Evenly spaced tick positions for the tick-label tests.
#include <vector>

namespace veltaro::test {

// `count` ticks from `first`, `step` apart.
inline std::vector<double> ticks(double first, double step, int count) {
    std::vector<double> t;
    for (int i = 0; i < count; ++i) t.push_back(first + i * step);
    return t;
}

} // namespace veltaro::test
