#pragma once
// The one place where the chosen X axis is interpreted: the active view of the
// current Dataset under a time line and, on request, the chart's zoom.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/timeline/ActiveView.h"
#include "core/timeline/TimelineCandidates.h"
#include "core/timeline/Zoom.h"

namespace veltaro {

// Whether a numeric time line of that label counts as elapsed time: one of the
// known names, the prefixes "time_" / "elapsed_" or the suffixes "_s" / "_ms"
// (trimmed, any case). An empty label does not. Row sampling asks it too.
bool is_numeric_time_axis_name(std::string_view x_label);

// The view of `data` with the X axis `x_combo_text` (the row number when the
// text is empty or names no candidate that fits the rows). Without `zoom` all
// rows are in range; with it the rows inside the zoom. A null `data` gives the
// empty view. Throws RangeValueError when the zoom cannot be written.
// The view shares `data`; it selects rows by position and never copies columns.
ActiveView get_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                           std::string_view x_combo_text, const ChartZoom* zoom = nullptr);

// get_active_view for callers outside the core: none where it would throw a
// RangeValueError (a zoom limit that cannot be written).
std::optional<ActiveView> try_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                          std::string_view x_combo_text, const ChartZoom* zoom = nullptr);

// The active range after a zoom change: the zoomed view's range text, or
// FULL_RANGE_TOKEN when a zoom limit cannot be written.
std::string refreshed_range_description(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                        std::string_view x_combo_text, const ChartZoom& zoom);

} // namespace veltaro
