/*
 * Computes derivatives, integrals, averages, filters and shifts of a sampled signal, row by row.
 * Two tests decide what may be combined: neighbours() asks for two values and a time that runs on,
 * while time_continues() looks at the time alone. The derivative, integral, area and low-pass work
 * pair by pair with the first test. The average and the shift walk whole stretches through
 * for_each_stretch, so a missing value does not end their stretch. Results start as NaN and are
 * filled in where a value can be given.
 */
#include "core/channels/TimeCalculus.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace veltaro {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Whether row i continues the stretch of the time line of row i - 1.
bool time_continues(std::span<const double> t, std::size_t i) {
    // Needs i >= 1. Equal times continue the stretch, so a caller that divides by the time step
    // must exclude a zero step itself.
    return std::isfinite(t[i - 1]) && std::isfinite(t[i]) && t[i] >= t[i - 1];
}

// Whether rows i - 1 and i are neighbours: both have a value and the time runs on.
bool neighbours(std::span<const double> x, std::span<const double> t, std::size_t i) {
    return std::isfinite(x[i - 1]) && std::isfinite(x[i]) && time_continues(t, i);
}

bool has_value(std::span<const double> x, std::span<const double> t, std::size_t i) {
    return std::isfinite(x[i]) && std::isfinite(t[i]);
}

// Calls visit(begin, end) for every stretch of rows with a time that does not go back.
template <class Visit>
void for_each_stretch(std::span<const double> t, Visit visit) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n) {
        if (!std::isfinite(t[i])) {
            ++i;
            continue;
        }
        // Row i has a finite time, so the stretch has at least one row, and visitors may read
        // t[begin] and t[end - 1].
        std::size_t end = i + 1;
        while (end < n && time_continues(t, end)) ++end;
        visit(i, end);
        i = end;
    }
}

} // namespace

std::vector<double> time_derivative(std::span<const double> x, std::span<const double> t) {
    assert(x.size() == t.size() && "one time per value");
    const std::size_t n = x.size();
    std::vector<double> out(n, NaN);
    for (std::size_t i = 0; i < n; ++i) {
        if (!has_value(x, t, i)) continue;
        // The strict comparison keeps a zero time step out of the divisions below; such a side
        // counts as absent.
        const bool left = i > 0 && neighbours(x, t, i) && t[i] > t[i - 1];
        const bool right = i + 1 < n && neighbours(x, t, i + 1) && t[i + 1] > t[i];
        // With x = 0, 2, 9 at t = 0, 1, 3 the middle row gives (9 - 0) / (3 - 0) = 3.
        if (left && right) out[i] = (x[i + 1] - x[i - 1]) / (t[i + 1] - t[i - 1]);
        else if (left) out[i] = (x[i] - x[i - 1]) / (t[i] - t[i - 1]);
        else if (right) out[i] = (x[i + 1] - x[i]) / (t[i + 1] - t[i]);
    }
    return out;
}

std::vector<double> time_integral(std::span<const double> x, std::span<const double> t) {
    assert(x.size() == t.size() && "one time per value");
    const std::size_t n = x.size();
    std::vector<double> out(n, NaN);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!has_value(x, t, i)) continue;
        // With x = 2, 4, NaN, 6, 8 at t = 0 to 4 the result is 0, 3, NaN, 3, 10: the gap adds
        // nothing and the sum goes on.
        if (i > 0 && neighbours(x, t, i)) sum += 0.5 * (x[i - 1] + x[i]) * (t[i] - t[i - 1]);
        out[i] = sum;
    }
    return out;
}

std::optional<double> trapezoid_area(std::span<const double> x, std::span<const double> t) {
    assert(x.size() == t.size() && "one time per value");
    // Stays unset until the first pair of neighbours, which keeps an area of zero apart from no
    // area.
    std::optional<double> area;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (neighbours(x, t, i)) area = area.value_or(0.0) + 0.5 * (x[i - 1] + x[i]) * (t[i] - t[i - 1]);
    return area;
}

std::vector<double> moving_average(std::span<const double> x, std::span<const double> t, double seconds) {
    assert(x.size() == t.size() && "one time per value");
    assert(seconds > 0.0 && "a window has a width");
    const double half = seconds / 2.0;
    std::vector<double> out(x.size(), NaN);
    for_each_stretch(t, [&](std::size_t begin, std::size_t end) {
        // The window is rows [lo, hi); its sum and count follow it as it slides.
        std::size_t lo = begin, hi = begin, count = 0;
        double sum = 0.0;
        for (std::size_t j = begin; j < end; ++j) {
            const double now = t[j];
            // Both window edges are inclusive: for seconds = 2, the row at t = 1 takes in times 0
            // to 2. Times do not fall within a stretch, so lo and hi only move forward and the
            // pass is linear.
            while (hi < end && t[hi] <= now + half) {
                if (std::isfinite(x[hi])) {
                    sum += x[hi];
                    ++count;
                }
                ++hi;
            }
            // Needs no bound: t[j] is not below now - half, so lo stops at row j at the latest.
            while (t[lo] < now - half) {
                if (std::isfinite(x[lo])) {
                    sum -= x[lo];
                    --count;
                }
                ++lo;
            }
            // Row j lies inside its own window, so a finite x[j] means count is at least 1.
            if (std::isfinite(x[j])) out[j] = sum / double(count);
        }
    });
    return out;
}

std::vector<double> first_order_lowpass(std::span<const double> x, std::span<const double> t, double seconds) {
    assert(x.size() == t.size() && "one time per value");
    assert(seconds > 0.0 && "a filter has a time constant");
    const std::size_t n = x.size();
    std::vector<double> out(n, NaN);
    double y = 0.0;
    // Sampling is mostly even: the factor of the last step is kept.
    double step = NaN, gain = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!has_value(x, t, i)) continue;
        if (i > 0 && neighbours(x, t, i)) {
            const double dt = t[i] - t[i - 1];
            if (dt != step) {
                step = dt;
                // This is 1 - exp(-dt / seconds), written with expm1 to keep its digits when dt is
                // tiny against the time constant. A step as long as the time constant gives about
                // 0.632; a step of zero gives 0 and leaves y as it was.
                gain = -std::expm1(-dt / seconds);
            }
            y += gain * (x[i] - y);
        } else {
            // After a gap or a time that went back, the filter starts afresh from the value
            // itself.
            y = x[i];
        }
        out[i] = y;
    }
    return out;
}

std::vector<double> time_shift(std::span<const double> x, std::span<const double> t, double seconds) {
    assert(x.size() == t.size() && "one time per value");
    std::vector<double> out(x.size(), NaN);
    for_each_stretch(t, [&](std::size_t begin, std::size_t end) {
        // The time sought does not fall as i grows, so j never has to go back.
        std::size_t j = begin;  // the last row of the stretch at or before the time sought
        for (std::size_t i = begin; i < end; ++i) {
            const double wanted = t[i] - seconds;
            if (wanted < t[begin] || wanted > t[end - 1]) continue;
            while (j + 1 < end && t[j + 1] <= wanted) ++j;
            // An exact hit needs no neighbour, so it is copied even beside a gap; a missing x[j]
            // stays missing.
            if (t[j] == wanted) {
                out[i] = x[j];
            } else if (j + 1 < end && std::isfinite(x[j]) && std::isfinite(x[j + 1])) {
                // The loop above stopped with t[j + 1] beyond the time sought, so the divisor is
                // positive. With x = 0, 10 at t = 0, 1 and a shift of 0.5, the second row gets 0 +
                // 0.5 * 10 = 5.
                const double share = (wanted - t[j]) / (t[j + 1] - t[j]);
                out[i] = x[j] + share * (x[j + 1] - x[j]);
            }
        }
    });
    return out;
}

std::vector<double> minus_first_value(std::span<const double> x) {
    std::vector<double> out(x.size(), NaN);
    std::size_t first = 0;
    while (first < x.size() && !std::isfinite(x[first])) ++first;
    if (first == x.size()) return out;
    const double origin = x[first];
    // Missing values need no test, as NaN minus the origin is NaN: 5, NaN, 7 becomes 0, NaN, 2.
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = x[i] - origin;
    return out;
}

} // namespace veltaro
