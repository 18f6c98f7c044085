#pragma once
// The table the visible-data export writes: what the chart shows, as numbers.
#include <cstddef>
#include <string>
#include <vector>

#include "core/data/Dataset.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

// Columns: "#" (the row numbers) when there is one per plotted row; the X
// column named `x_name` ("Timeline" when empty) with the X values as the view
// holds them; one column per visible series in order, a series whose name is
// already a column filling that column in its place. Rows: the plotted rows at
// `rows` (positions into the view, ascending), in order.
Dataset visible_data_table(const ActiveView& plotted, const std::string& x_name,
                           const std::vector<std::string>& visible_series, const std::vector<std::size_t>& rows);

} // namespace veltaro
