#pragma once
// A graph of a long curve gets only what its plot can show: per pixel column
// the points decimate_min_max keeps, over the visible key range. Asked again
// whenever the visible range or the plot's width changes, it redraws exactly
// what all the points would draw, at a small fraction of the cost.
#include <span>

class QCPGraph;
class QCPRange;

namespace veltaro::ui {

// Replaces the data of `graph` by the points of `keys`/`values` (ascending
// keys, as many values) kept for `visible` over `pixel_columns` columns.
void set_decimated_data(QCPGraph* graph, std::span<const double> keys, std::span<const double> values,
                        const QCPRange& visible, int pixel_columns);

} // namespace veltaro::ui
