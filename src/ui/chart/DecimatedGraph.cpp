/*
 * Thins a long curve to the points its pixel columns need before the graph receives them.
 */
#include "ui/chart/DecimatedGraph.h"

#include <qcustomplot.h>

#include "core/chart/CurveDecimation.h"

namespace veltaro::ui {

void set_decimated_data(QCPGraph* graph, std::span<const double> keys, std::span<const double> values,
                        const QCPRange& visible, int pixel_columns) {
    // A plot without width still counts as one column.
    std::vector<std::size_t> kept =
        decimate_min_max(keys, values, visible.lower, visible.upper, std::size_t(std::max(pixel_columns, 1)));
    QVector<QCPGraphData> points;
    points.reserve(qsizetype(kept.size()));
    for (std::size_t i : kept) points.append(QCPGraphData(keys[i], values[i]));
    // True says the keys are already sorted, so the container does not sort them.
    graph->data()->set(points, true);
}

} // namespace veltaro::ui
