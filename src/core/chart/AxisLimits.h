#pragma once
// The limits of one chart axis as the user sets them by hand: what the range
// dialog reads from typed text, how it writes a limit back as text, and how a
// logarithmic axis frames its values and counts the points it cannot draw.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/timeline/PlotNumbers.h"

namespace veltaro {

// The verdict on two typed limits: `limits` when accepted (lower below upper),
// else the catalogue key of the reason (`problem`) and the text it is about
// (`offending`, empty when the reason names no text).
struct AxisLimitsCheck {
    std::optional<XLimits> limits;
    std::string problem;
    std::string offending;
};

// Reads `lower` and `upper` as limits of an axis in plot units: date-times
// (day numbers) on a date-time axis, numbers (with "." or a single ","
// as the decimal mark) on any other. Refuses a text that does not read, limits
// that are not ascending (the chart never shows a reversed axis) and, on a
// logarithmic axis, a limit at or below zero. Never throws.
AxisLimitsCheck check_axis_limits(std::string_view lower, std::string_view upper, bool datetime_axis,
                                  bool logarithmic);

// A limit as the dialog offers it: a date-time text on a date-time axis, six
// significant digits on any other (what the tick labels show, not more).
std::string axis_limit_text(double value, bool datetime_axis);

// The range of a logarithmic axis around the positive extent of its values:
// 5 % of the span in decades on each side, half a decade around a single
// value. `positive` holds finite values above zero, left <= right.
XLimits padded_log_range(const XLimits& positive);

// The smallest and largest finite value above zero; none when there is none.
std::optional<XLimits> positive_extent(std::span<const double> values);

// How many points of a curve a logarithmic axis leaves out: those with a
// value at or below zero on a logarithmic value axis, or an X at or below
// zero on a logarithmic X axis. Missing values and X count for neither (they
// are gaps anyway). `x` and `values` have one entry per row.
std::size_t points_left_out_on_log_axes(std::span<const double> x, std::span<const double> values, bool x_log,
                                        bool value_log);

} // namespace veltaro
