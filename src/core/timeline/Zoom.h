#pragma once
// The chart's zoom as the active range: whether the visible x-limits narrow the
// data, which rows lie inside them, and how the range is written.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Column.h"
#include "core/i18n/Translator.h"
#include "core/timeline/PlotNumbers.h"

namespace veltaro {

// The visible x-limits, ascending, when they narrow the view; nullopt when the
// chart has no curves, no full x-limits, the current limits could not be read,
// or the view shows the whole extent. Within eps = max(span, 1.0) x 1e-06 of the
// extent a limit counts as the extent itself (on a date-time axis 1.0 is a day),
// so the margins a chart adds around its data do not narrow anything.
std::optional<XLimits> get_plot_zoom_bounds(bool has_curves, const std::optional<XLimits>& full_xlim,
                                            const std::optional<XLimits>& current_xlim);

// What the zoom test reads from the chart's state.
struct ChartZoom {
    std::string last_plot_x_label;  // the X label of the last redraw
    bool chart_drawn = false;       // a redraw left its X values behind
    std::optional<XLimits> bounds;  // get_plot_zoom_bounds
};

// The rows where the zoom mask holds, ascending, and the range text.
struct ZoomMask {
    std::vector<std::size_t> rows;
    std::string range_text;
};

// The rows of `values` (X values read in `mode`) inside the zoom, both limits
// included; a missing X lies outside every narrowed range. All rows and
// FULL_RANGE_TOKEN when the chart was drawn over another X label, not drawn, or
// not narrowed. Throws RangeValueError when a limit cannot be written.
ZoomMask get_zoom_mask_for_series(const Column& values, std::string_view mode, std::string_view x_label,
                                  const ChartZoom& zoom);

// Whether the zoom narrows the rows of a view over `x_label`: the chart was
// drawn over that label and its limits narrow the data (get_zoom_mask_for_series
// keeps all rows otherwise).
bool zoom_narrows(const ChartZoom& zoom, std::string_view x_label);

// The positions of the plot numbers `xs` within `bounds`, both limits included,
// ascending, written over `rows` (whose storage is reused); not-a-number and
// infinite values lie outside. `ascending` says that `xs` passed
// is_ascending_finite, which lets two binary searches stand in for the
// row-by-row test.
void rows_within(std::span<const double> xs, bool ascending, const XLimits& bounds, std::vector<std::size_t>& rows);

// The two limits joined by " bis ": "%Y-%m-%d %H:%M:%S" on a date-time axis,
// %.6g otherwise. Throws RangeValueError for a day number outside the calendar.
std::string range_description(const XLimits& bounds, bool datetime_axis);

// The status line after a zoom: "Aktiver Bereich: <range> | sichtbare Kurven: v/n",
// German in every language but the range's own words.
std::string zoom_status_text(const Translator& t, std::string_view range, std::size_t visible_curves,
                             std::size_t curves);

} // namespace veltaro
