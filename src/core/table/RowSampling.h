#pragma once
// Which rows of the active view the tables show.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Column.h"

namespace veltaro {

struct RowSample {
    // 0-based positions within the view, strictly increasing, at most the point count.
    std::vector<std::size_t> positions;
    // "datetime" when the step was measured in seconds, "index" when a time
    // line held no value and the first rows were taken, "leer" for a view
    // without rows, else the view's mode (the step counted rows).
    std::string mode;
};

// Chooses at most `point_count` rows, one per `step_seconds` of elapsed time
// on a time line that measures time, else every `step_seconds`-th row.
// `timeline` holds one value per view row: date-times in mode "datetime",
// numbers otherwise. Pure: reads only its arguments.
RowSample build_sample_indices(const Column& timeline, std::size_t row_count, int point_count, int step_seconds,
                               std::string_view mode, std::string_view x_label);

} // namespace veltaro
