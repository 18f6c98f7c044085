/*
 * Joins label and channel with a colon and space: "A", "speed" give "A: speed".
 */
#include "ui/chart/RunDrawing.h"

namespace veltaro::ui {

std::string run_curve_name(const std::string& run_label, const std::string& channel) {
    return run_label + ": " + channel;
}

} // namespace veltaro::ui
