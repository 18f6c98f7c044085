#pragma once
// Concise labels for the ticks of a date-time axis (plot unit: day numbers).
#include <span>

#include "core/chart/TickLabels.h"

namespace veltaro {

// One label per tick showing only the part of the date-time that changes from
// the first tick to the last, down to the finest part the tick step needs
// (year, month, day, minute, second or 1 to 3 digits of a second); the
// coarser part they all share becomes `common` ("2024-05-01 12:00"). A minute
// is never shown without its hour, a day never without its month, a month
// never alone. Ticks are rounded to the millisecond; a tick outside the
// calendar gets an empty label and plays no part in the choice.
// `step_days` is the tick step (calendar steps by their average length).
TickLabels date_tick_labels(std::span<const double> tick_days, double step_days);

} // namespace veltaro
