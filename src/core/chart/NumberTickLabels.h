#pragma once
// Labels for the ticks of a numeric axis that tell every tick apart.
#include <span>

#include "core/chart/TickLabels.h"

namespace veltaro {

// One plain label per tick (digits, "." and "-", never an exponent, so a
// rotated label reads like any other), with as many decimals as the tick
// step `step` has. Where that would take more than 10 digits or more than 6
// decimals, the labels move into a common part, written once at the axis end:
// ticks close together far from zero show their distance from a round offset
// (`common` "+1234567890"), others a scaled mantissa (`common` "×10¹⁵"). A tick
// within a billionth of a step from zero reads "0", never "-0"; a non-finite
// tick gets an empty label.
TickLabels number_tick_labels(std::span<const double> ticks, double step);

} // namespace veltaro
