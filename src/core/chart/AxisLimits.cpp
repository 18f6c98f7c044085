/*
 * Turns typed texts into the limits of an axis, writes a limit back as text, and does the
 * arithmetic of a logarithmic axis. check_axis_limits reads both texts through read_limit, then
 * tests reading, order and sign in that sequence; the first failed test names the problem. The
 * range found by positive_extent meets the precondition of padded_log_range. No state is kept
 * between calls.
 */
#include "core/chart/AxisLimits.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/data/Values.h"
#include "core/timeline/DayNumber.h"

namespace veltaro {

namespace {

// A typed number: the program's own number forms, and a decimal comma as
// German and Spanish users write it.
std::optional<double> read_number(std::string_view text) {
    std::string own(text);
    // "1,5" becomes "1.5", while "1,234,5" and "1,234.5" go to parse_number unchanged.
    const bool comma_decimal = own.find(',') != std::string::npos && own.find(',') == own.rfind(',') &&
                               own.find('.') == std::string::npos;
    if (comma_decimal) std::replace(own.begin(), own.end(), ',', '.');
    std::optional<ParsedNumber> parsed = parse_number(own);
    if (!parsed || !std::isfinite(parsed->value)) return std::nullopt;
    return parsed->value;
}

std::optional<double> read_limit(std::string_view text, bool datetime_axis) {
    if (!datetime_axis) return read_number(text);
    std::optional<DateTimeUs> at = parse_datetime(text);
    if (!at) return std::nullopt;
    return to_day_number(*at);
}

} // namespace

AxisLimitsCheck check_axis_limits(std::string_view lower, std::string_view upper, bool datetime_axis,
                                  bool logarithmic) {
    AxisLimitsCheck out;
    const std::optional<double> low = read_limit(lower, datetime_axis);
    const std::optional<double> high = read_limit(upper, datetime_axis);
    if (!low || !high) {
        out.problem = "axis_limit_unreadable";
        // When neither text reads, the lower one is reported.
        out.offending = std::string(!low ? lower : upper);
        return out;
    }
    // Strict, so two equal limits are refused as well.
    const bool ascending = *low < *high;
    // Testing the lower limit is enough, since the upper one is above it by the time this is used.
    const bool positive = *low > 0;
    if (!ascending) {
        out.problem = "axis_limits_reversed";
        return out;
    }
    if (logarithmic && !positive) {
        out.problem = "axis_limits_not_positive";
        return out;
    }
    out.limits = XLimits{*low, *high};
    return out;
}

std::string axis_limit_text(double value, bool datetime_axis) {
    // A value that from_day_number cannot convert falls through to the plain number text.
    if (datetime_axis)
        if (std::optional<DateTimeUs> at = from_day_number(value)) return datetime_text(*at);
    return format_g6(value);
}

XLimits padded_log_range(const XLimits& positive) {
    assert(positive.left > 0 && positive.left <= positive.right);
    const double low = std::log10(positive.left), high = std::log10(positive.right);
    const double span = high - low;
    // For 1 to 100 the span is 2 decades and the pad 0.1, giving about 0.79 to 126. A single value
    // of 10 has no span and gets about 3.16 to 31.6.
    const double pad = span > 0 ? span * 0.05 : 0.5;
    return {std::pow(10.0, low - pad), std::pow(10.0, high + pad)};
}

std::optional<XLimits> positive_extent(std::span<const double> values) {
    std::optional<XLimits> out;
    for (double v : values) {
        // Written as !(v > 0) so that NaN is passed over too.
        if (!(v > 0) || !std::isfinite(v)) continue;
        if (!out) out = XLimits{v, v};
        out->left = std::min(out->left, v);
        out->right = std::max(out->right, v);
    }
    return out;
}

std::size_t points_left_out_on_log_axes(std::span<const double> x, std::span<const double> values, bool x_log,
                                        bool value_log) {
    assert(x.size() == values.size());
    std::size_t out = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const bool drawn_otherwise = std::isfinite(x[i]) && std::isfinite(values[i]);
        const bool below_log = (x_log && x[i] <= 0) || (value_log && values[i] <= 0);
        // Adds 0 or 1 per row, so a point that fails on both axes counts once.
        out += drawn_otherwise && below_log;
    }
    return out;
}

} // namespace veltaro
