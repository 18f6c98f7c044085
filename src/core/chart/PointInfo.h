#pragma once
// One point-value readout, from the search to the drawing.
#include <string>
#include <vector>

namespace veltaro {

struct PointValue {
    std::string series;
    double value = 0.0;
};

struct PointMarker {
    std::string series;
    double x = 0.0;
    double value = 0.0;
};

struct PointInfo {
    std::string mode;   // "multi": every visible curve at one x; "single": the nearest point
    std::string label;  // the anchor series
    double x = 0.0;     // plot units: a day number on a date-time axis
    double y = 0.0;     // the anchor's value
    std::vector<PointValue> values;    // "multi" only, in plotted order
    std::vector<PointMarker> markers;  // "multi" only, the same curves
};

} // namespace veltaro
