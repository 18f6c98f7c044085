#pragma once
// X values as the chart places them: day numbers on a date-time axis, plain
// numbers otherwise, not-a-number where a value does not read.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/data/Column.h"

namespace veltaro {

// Two x-limits of the chart, as read (not necessarily ascending).
struct XLimits {
    double left = 0.0;
    double right = 0.0;
};

// One plot number per value, in order. Mode "datetime" reads the values as
// date-times (day numbers, DayNumber.h); any other mode as numbers.
std::vector<double> series_to_plot_numbers(const Column& series, std::string_view mode);

// Whether every value is finite and none is smaller than the one before: the
// X values a binary search may run over. The window notes it once per redraw.
bool is_ascending_finite(std::span<const double> xs);

// The smallest and the largest finite value; nullopt when there is none. These
// are the chart's full x-limits, exactly the data's extent, without margins.
std::optional<XLimits> finite_extent(std::span<const double> xs);

} // namespace veltaro
