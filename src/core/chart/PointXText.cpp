/*
 * Writes a readout's x as a date-time where the axis and the calendar allow it, and otherwise
 * falls through to the plain number.
 */
#include "core/chart/PointXText.h"

#include <cstdio>

#include "core/data/Values.h"
#include "core/timeline/DayNumber.h"

namespace veltaro {

std::string format_point_x_value(double x, bool datetime_axis) {
    if (datetime_axis) {
        if (auto us = from_day_number(x)) {
            std::string text = format_datetime(*us, "%Y-%m-%d %H:%M:%S");
            unsigned micro = civil_from_us(*us).micro;
            if (micro != 0) {
                char ms[16];
                // Integer division cuts: 1999 microseconds give ".001", and 999 still give ".000".
                std::snprintf(ms, sizeof ms, ".%03u", micro / 1000);
                text += ms;
            }
            return text;
        }
    }
    return format_g6(x);
}

} // namespace veltaro
