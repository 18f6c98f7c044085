/*
 * Copies the view's selected rows out of the shared Dataset, column by column, into a standalone
 * one.
 */
#include "core/timeline/ActiveView.h"

namespace veltaro {

Dataset ActiveView::materialize() const {
    if (!source) return Dataset();
    std::vector<Column> cols;
    for (std::size_t c = 0; c < source->column_count(); ++c) cols.push_back(source->column(c).take(rows));
    return Dataset(std::move(cols), {});
}

} // namespace veltaro
