/*
 * Turns a PointInfo into the lines of the readout box, sharing the x line and the value format
 * between both modes.
 */
#include "core/chart/ReadoutText.h"

#include <cmath>

#include "core/chart/PointXText.h"
#include "core/data/Values.h"

namespace veltaro {

std::string readout_text(const PointInfo& info, const std::string& x_label, bool datetime_axis) {
    auto value_text = [](double v) { return std::isnan(v) ? std::string("leer") : format_g6(v); };
    const std::string x_line = x_label + ": " + format_point_x_value(info.x, datetime_axis);
    // Any mode other than "multi" is written as a single point, with the series name above the x
    // line; "multi" starts with the x line instead.
    if (info.mode != "multi") return info.label + "\n" + x_line + "\nWert: " + value_text(info.y);
    std::string text = x_line;
    for (const PointValue& v : info.values) text += "\n" + v.series + ": " + value_text(v.value);
    return text;
}

} // namespace veltaro
