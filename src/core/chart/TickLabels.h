#pragma once
// The texts of one axis's tick labels: one per tick, and the part they all
// share, written once at the end of the axis.
#include <string>
#include <vector>

namespace veltaro {

struct TickLabels {
    std::vector<std::string> labels;  // one per tick, in tick order
    std::string common;               // empty when the labels need nothing more
};

} // namespace veltaro
