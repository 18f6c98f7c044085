#pragma once
// A comparison run as the chart draws it: laid onto the chart's X (the core's
// LaidRun), with the data of its curves kept between drawings as the current
// file's are, so a redraw over the same alignment reads no column again.
#include <map>
#include <memory>
#include <string>

#include "core/chart/Run.h"
#include "ui/chart/CurveData.h"

namespace veltaro::ui {

struct RunDrawing {
    std::string label;
    LaidRun laid;
    CurveCache cache;
    // The data of the curves the drawing at hand draws of this run, by channel
    // (filled by draw_panes).
    std::map<std::string, std::shared_ptr<const CurveData>> curves;
};

// The name a run's curve goes by in the chart's records: "RUN: channel".
std::string run_curve_name(const std::string& run_label, const std::string& channel);

} // namespace veltaro::ui
