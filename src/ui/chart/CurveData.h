#pragma once
// One drawn column's numbers over the rows of one view, built once and shared
// by all that read them: the curve set (the readout, the cursors and the
// exports read `values`), the plot's plottable (its points) and the later
// drawings of the same rows, which take them over instead of reading the
// column again. The cache keeps them between drawings.
#include <QRect>
#include <QSharedPointer>
#include <QVector>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "core/chart/ChartPlan.h"
#include "core/timeline/ActiveView.h"

namespace veltaro::ui {

// The line a graph works out of its points for one view geometry: the plot's
// own per-pixel sampling, the costly part of painting a long curve.
struct SampledLine {
    struct Geometry {
        std::ptrdiff_t begin = 0, end = 0;  // the visible points, as positions
        double lower = 0, upper = 0;        // the key axis range
        QRect area;                         // the axis rect, in layout pixels
        bool reversed = false, logarithmic = false, adaptive = false;
        bool operator==(const Geometry&) const = default;
    };
    std::optional<Geometry> geometry;
    QVector<QCPGraphData> points;
};

struct CurveData {
    std::vector<double> values;  // one per shared X position
    // Ascending X draws as a graph of `graph_points`; any other X as a curve of
    // `path_points` that joins the rows in their own order. One of them is set.
    QSharedPointer<QCPGraphDataContainer> graph_points;
    QSharedPointer<QCPCurveDataContainer> path_points;
    // With `path_points`: the shared X numbers, one per value.
    std::shared_ptr<const std::vector<double>> keys;
    // What the graph over these points worked out for the last two geometries
    // (CurveGraph), the newer first: a new plottable over the same data in the
    // same geometry reads it again, and so does a plot that goes back and forth
    // between two layouts (a curve taken off and put back changes the value
    // axis's labels and with them the plot area; an export lays out its own).
    mutable std::array<SampledLine, 2> lines;
    // The value range over all points, by QCP::SignDomain; with whether any was found.
    mutable std::array<std::optional<std::pair<QCPRange, bool>>, 3> value_range;
};

class CurveCache {
public:
    // The data of each name of `plan.drawn` (numeric columns of `view.source`)
    // over the view's rows, in the plan's order. Those of an earlier call over
    // the very same X numbers and Dataset are taken over; the rest are read
    // from the columns. The curves of the last call stay kept though not drawn
    // now, so a curve taken off comes back at once; older ones are forgotten.
    std::vector<std::shared_ptr<const CurveData>> curves_for(const ActiveView& view, const ChartPlan& plan);
    // Forgets every curve.
    void clear();

private:
    std::shared_ptr<const std::vector<double>> x_;
    std::shared_ptr<const Dataset> source_;
    // The curves of the last call, and those of the call before that it did not draw.
    std::map<std::string, std::shared_ptr<const CurveData>> curves_, dropped_;
};

} // namespace veltaro::ui
