#pragma once
// The x text of a point-value readout.
#include <string>

namespace veltaro {

// On a date-time axis the date-time the day number stands for,
// "%Y-%m-%d %H:%M:%S" with ".mmm" when the second has a fraction (milliseconds
// cut, not rounded); a day number outside the calendar, and any x on another
// axis, in %.6g.
std::string format_point_x_value(double x, bool datetime_axis);

} // namespace veltaro
