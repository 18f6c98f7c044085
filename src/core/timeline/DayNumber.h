#pragma once
// Day numbers: how date-times sit on the chart's X axis. A day number is the
// fractional number of days since 1970-01-01 00:00:00 (no time zone); 1.0 is
// one day. Zoom limits, readout positions and the visible-data filter all work
// in them, and this is the one place that converts.
#include <optional>

#include "core/data/Values.h"

namespace veltaro {

double to_day_number(DateTimeUs us);

// The date-time a day number stands for, rounded to the nearest microsecond;
// nullopt for not-a-number, infinity, or a day outside the years 1 to 9999,
// which no date-time text can express.
std::optional<DateTimeUs> from_day_number(double day_number);

} // namespace veltaro
