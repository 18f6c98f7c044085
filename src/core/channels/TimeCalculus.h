#pragma once
// The column functions of derived channels: calculus over a measured signal
// `x` on its time line `t` (seconds, one per row). None of them bridges a gap:
// a row whose value or time is missing gives a missing value, and two rows
// are neighbours only when both have a value and the time does not go back
// between them (a time line that restarts starts a new stretch). Each returns
// one value per row, NaN where there is none; x and t have the same length.
#include <optional>
#include <span>
#include <vector>

namespace veltaro {

// The derivative per second: the central difference of the two neighbours,
// the one-sided difference at the end of a stretch, none for a lone row or
// neighbours at the same time.
std::vector<double> time_derivative(std::span<const double> x, std::span<const double> t);

// The cumulative trapezoid from the first row: 0 at the first value, each
// pair of neighbours adds its trapezoid. Across a gap nothing is added; the
// sum carries on after it.
std::vector<double> time_integral(std::span<const double> x, std::span<const double> t);

// The area under x over t between the first row and the last: the trapezoids
// of all neighbours, as time_integral adds them; none without two neighbours.
std::optional<double> trapezoid_area(std::span<const double> x, std::span<const double> t);

// The mean of the values within ±seconds/2 of each row's time, within its
// stretch of the time line (seconds > 0).
std::vector<double> moving_average(std::span<const double> x, std::span<const double> t, double seconds);

// A first-order low-pass with time constant `seconds` (> 0), exact for any
// step between rows; it starts from the value at the start of every stretch.
std::vector<double> first_order_lowpass(std::span<const double> x, std::span<const double> t, double seconds);

// The signal `seconds` later (x at t - seconds), interpolated linearly
// between neighbours; none where that time lies outside the row's stretch of
// the time line or between rows that are no neighbours.
std::vector<double> time_shift(std::span<const double> x, std::span<const double> t, double seconds);

// x minus its first value (time does not matter).
std::vector<double> minus_first_value(std::span<const double> x);

} // namespace veltaro
