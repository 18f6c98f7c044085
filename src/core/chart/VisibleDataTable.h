#pragma once
// The table the visible-data export writes: what the chart shows, as numbers.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/chart/ReadoutSearch.h"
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

// What the visible-data export takes from the chart: the plotted names, in
// plotted order, whose curve is shown and that are columns of the drawn rows;
// the mode in which the zoom mask reads the X values ("datetime" on a date-time
// axis, else "numeric" for a numeric time line and "index" for any other); and
// the X label the mask compares with the chart's ("Timeline" when empty).
struct VisibleExportChoice {
    std::vector<std::string> series;
    std::string x_mode;
    std::string x_label;
};
VisibleExportChoice visible_export_choice(const ActiveView& plotted, const std::vector<std::string>& plotted_columns,
                                          std::span<const PlottedCurve> curves, bool datetime_axis,
                                          const std::string& last_x_label);

} // namespace veltaro
