#pragma once
// The rows of the current Dataset inside the active range, with their X values.
// The view selects rows by index over the shared Dataset; it never copies columns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/data/Dataset.h"

namespace veltaro {

inline constexpr std::string_view INDEX_X_LABEL = "[Index] Zeilennummer";

struct ActiveView {
    // The current Dataset (shared, never changed) and the positions of the rows
    // in range, ascending. Row i of the view is source->row rows[i]; the view's
    // own labels are 0..k-1.
    std::shared_ptr<const Dataset> source;
    std::vector<std::size_t> rows;
    // k X values, one per view row: a date-time column in mode "datetime",
    // a numeric column otherwise (missing where a value does not read).
    Column timeline;
    // The X values of every source row that `timeline` was taken from (shared,
    // immutable; none in a view made by hand). Views of the same rows over the
    // same X values have the same X whatever Dataset they view: a column added
    // to the data leaves the X as it was.
    std::shared_ptr<const Column> x_values;
    // k row numbers: the source row's label + 1.
    std::vector<std::int64_t> row_numbers;
    std::string mode = "leer";        // "datetime", "numeric", "index", "leer"
    std::string x_label = std::string(INDEX_X_LABEL);
    std::string range_text = std::string(FULL_RANGE_TOKEN);

    std::size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    // The view's rows as a Dataset of their own (labels 0..k-1), for the few
    // callers that need one (exports); everything else reads through `rows`.
    Dataset materialize() const;
};

} // namespace veltaro
