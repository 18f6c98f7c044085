#pragma once
#include <string_view>

namespace veltaro {

// Whether a numeric time line of this name measures elapsed time (so a step
// on it is a number of seconds rather than a number of rows). An empty label
// fails the test.
bool is_numeric_time_axis_name(std::string_view label);

} // namespace veltaro
