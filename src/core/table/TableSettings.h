#pragma once
// The table tab's choices as the table builders read them: values, never a
// combo's text, so that a language switch leaves them as they are.
#include <string>
#include <string_view>

#include "core/Constants.h"
#include "core/table/TableModes.h"

namespace veltaro {

struct TableSettings {
    TableMode mode = TableMode::Normal;
    TableScope normal_scope = TableScope::AllColumns;
    // The transposed view starts on the chart's values.
    TableScope transpose_scope = TableScope::PlotColumns;
    int points = DEFAULT_TRANSPOSE_POINTS;
    int step = DEFAULT_TRANSPOSE_STEP_SECONDS;

    bool operator==(const TableSettings&) const = default;
};

// The whole number in a points or step text; `fallback` when it is empty or
// not a whole number. The builders raise the result to at least 1.
int parse_table_count(std::string_view text, int fallback);

} // namespace veltaro
