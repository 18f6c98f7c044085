#pragma once
// How the chart frames its curves: the titles and the axis ranges of a drawing.
#include <string>
#include <string_view>

#include "core/i18n/Translator.h"
#include "core/timeline/PlotNumbers.h"

namespace veltaro {

// The chart's title: the last part of the current file's path, or the text of
// `generic_file_name` when there is no current file.
std::string chart_title(std::string_view current_file, const Translator& t);

// The X axis title: "Zeit (s)" for exactly "Time_s", "Zeit (ms)" for exactly
// "Time_ms" (German in every language), any other X label as it is.
std::string x_axis_title(std::string_view x_label);

// The Y range around the fitted extent of the curves: 5 % of its span on each
// side, 0.5 when the span is zero.
XLimits padded_value_range(const XLimits& fitted);

// The home X range of a drawing over the data's full x-limits: the limits
// themselves, widened around a single point (an hour on a date-time axis,
// whose plot unit is a day; 0.5 on any other).
XLimits home_x_range(const XLimits& full, bool datetime_axis);

} // namespace veltaro
