#pragma once
// The text of the point-value readout's box.
#include <string>

#include "core/chart/PointInfo.h"

namespace veltaro {

// "multi": "<x label>: <x>" and one line "<series>: <value>" per value;
// "single": the anchor series, "<x label>: <x>" and "Wert: <value>". Values are
// %.6g, a missing one "leer"; x as format_point_x_value. German in every language.
std::string readout_text(const PointInfo& info, const std::string& x_label, bool datetime_axis);

} // namespace veltaro
