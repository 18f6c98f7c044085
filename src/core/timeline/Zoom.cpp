/*
 * Decides whether the chart's x-limits amount to a zoom, and turns such a zoom into a range text
 * and row positions. zoom_narrows is the gate: where it is false, all rows stay in range. Past it,
 * the limits are written as text and rows_within compares them with the plot numbers, so both must
 * be in the same unit, day numbers on a date-time axis.
 */
#include "core/timeline/Zoom.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Constants.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/RangeValueError.h"

namespace veltaro {

std::optional<XLimits> get_plot_zoom_bounds(bool has_curves, const std::optional<XLimits>& full_xlim,
                                            const std::optional<XLimits>& current_xlim) {
    if (!has_curves || !full_xlim || !current_xlim) return std::nullopt;
    double left = std::min(current_xlim->left, current_xlim->right);
    double right = std::max(current_xlim->left, current_xlim->right);
    double full_left = std::min(full_xlim->left, full_xlim->right);
    double full_right = std::max(full_xlim->left, full_xlim->right);
    // The tolerance is a millionth of the extent, with the extent taken as at least 1. For 0..1000
    // it is 0.001, so limits 0.0005..999.9995 still count as the whole extent; a single-valued X
    // gets 0.000001 instead of zero.
    double span = std::max(std::abs(full_right - full_left), 1.0);
    double eps = span * 1e-06;
    bool shows_whole_extent = left <= full_left + eps && right >= full_right - eps;
    if (shows_whole_extent) return std::nullopt;
    return XLimits{left, right};
}

std::string range_description(const XLimits& bounds, bool datetime_axis) {
    auto limit_text = [&](double x) {
        if (!datetime_axis) return format_g6(x);
        // Only a date-time axis can throw; plain numbers are written whatever their value.
        auto us = from_day_number(x);
        if (!us) throw RangeValueError("zoom limit " + format_g6(x) + " is outside the calendar");
        return format_datetime(*us, "%Y-%m-%d %H:%M:%S");
    };
    return limit_text(bounds.left) + " bis " + limit_text(bounds.right);
}

bool zoom_narrows(const ChartZoom& zoom, std::string_view x_label) {
    // Bounds are in the units of the axis last drawn, so after a change of X axis they are ignored
    // until a plot with the new label exists.
    const bool same_axis_drawn = zoom.chart_drawn && zoom.last_plot_x_label == x_label;
    return same_axis_drawn && zoom.bounds.has_value();
}

// ascending must be what is_ascending_finite says of these xs, as the binary searches rely on it.
void rows_within(std::span<const double> xs, bool ascending, const XLimits& b, std::vector<std::size_t>& rows) {
    rows.clear();
    // Sorted X (the usual time line) takes two binary searches; the bounds must
    // be numbers for that to agree with the row-by-row rule.
    if (!std::isnan(b.left) && !std::isnan(b.right) && ascending) {
        auto first = std::lower_bound(xs.begin(), xs.end(), b.left);
        // Both limits are inclusive: for 1,2,2,5 and bounds 2..2, first is index 1 and last index
        // 3, giving rows 1 and 2. Starting at first keeps the count from going negative when left
        // exceeds right.
        auto last = std::upper_bound(first, xs.end(), b.right);
        rows.resize(std::size_t(last - first));
        std::iota(rows.begin(), rows.end(), std::size_t(first - xs.begin()));
        return;
    }
    // A not-a-number bound fails each comparison here and selects no row.
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (std::isfinite(xs[i]) && xs[i] >= b.left && xs[i] <= b.right) rows.push_back(i);
}

// Selects by the same steps as ActiveViewBuilder::build but keeps nothing, so each narrowing call
// converts the whole column again. It too throws RangeValueError for an unwritable limit.
ZoomMask get_zoom_mask_for_series(const Column& values, std::string_view mode, std::string_view x_label,
                                  const ChartZoom& zoom) {
    ZoomMask out;
    if (!zoom_narrows(zoom, x_label)) {
        out.rows.resize(values.size());
        std::iota(out.rows.begin(), out.rows.end(), std::size_t(0));
        out.range_text = std::string(FULL_RANGE_TOKEN);
        return out;
    }
    out.range_text = range_description(*zoom.bounds, mode == "datetime");
    std::vector<double> xs = series_to_plot_numbers(values, mode);
    rows_within(xs, is_ascending_finite(xs), *zoom.bounds, out.rows);
    return out;
}

std::string zoom_status_text(const Translator& t, std::string_view range, std::size_t visible_curves,
                             std::size_t curves) {
    // With 2 of 5 curves visible the text ends in "sichtbare Kurven: 2/5".
    return "Aktiver Bereich: " + range_text(t, range) + " | sichtbare Kurven: " + std::to_string(visible_curves) +
           "/" + std::to_string(curves);
}

} // namespace veltaro
