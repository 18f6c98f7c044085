#pragma once
// One drawn column's numbers over the rows of one view, built once and shared
// by all that read them: the curve set (the readout, the cursors and the
// exports read `values`), the plot's plottable (its points) and the later
// drawings of the same rows, which take them over instead of reading the
// column again. The cache keeps them between drawings. Nothing changes a
// CurveData once it is read: what a plottable works out of it is the
// plottable's own (CurveCaches.h).
#include <QRect>
#include <QSharedPointer>
#include <QVector>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <qcustomplot.h>

#include "core/chart/ChartPlan.h"
#include "core/chart/PixelLineSampling.h"
#include "core/data/GrowingVector.h"
#include "core/timeline/ActiveView.h"

namespace veltaro::ui {

// The chart's X axis as the first drawing of a new file is expected to lay it
// out: its home range over the plot area the chart has now.
struct ExpectedKeyAxis {
    double lower = 0, upper = 1;
    QRect area;
};

// What a curve draws at an expected layout, worked out where its data are
// read: its plottable starts with it, so that the first paint of a new file
// walks no points when the layout comes out as expected (and works it out as
// always when it does not).
struct FirstDrawing {
    ExpectedKeyAxis axis;
    // A graph: its visible points, as positions, and their per-pixel line.
    std::size_t begin = 0, end = 0;
    std::vector<LinePoint> line;
    // A row-order curve: the positions of the points it keeps.
    std::vector<std::size_t> kept;
};

struct CurveData {
    // One per shared X position, never null: the column's own numbers when the
    // view is every row in order and the column holds floating-point numbers
    // (shared, not copied), else read from the column.
    GrowingVector<double> values;
    // Ascending X draws as a graph of `keys` and `values` alone, which keeps
    // no points of the plot's own; any other X as a curve of `path_points`
    // that joins the rows in their own order.
    QSharedPointer<QCPCurveDataContainer> path_points;
    // The shared X numbers, one per value: what the drawing pool reads in
    // place of the points, which belong to the plot's thread once drawn.
    std::shared_ptr<const std::vector<double>> keys;
    // The range of all values in either sign domain, as the plot finds it,
    // and whether there is any: worked out where the data are read, so that
    // fitting the axes walks no points on the window's thread.
    QCPRange value_extent;
    bool has_value_extent = false;
    std::optional<FirstDrawing> first_drawing;
};

// The positions [begin, end) of the points over ascending `keys` that a graph
// draws of the key range [lower, upper]: those inside and one beyond each
// edge, as the plot finds them in its own points.
std::pair<std::size_t, std::size_t> visible_positions(std::span<const double> keys, double lower, double upper);

class CurveCache {
public:
    CurveCache() = default;

    // The data of each name of `plan.drawn` (numeric columns of `source`) over
    // the rows at `rows` (positions in `source`, one per X number; none for
    // every row of `source` in order), in the plan's order. Those of an earlier call over
    // the very same X numbers and column (the shared storage, whatever Dataset
    // holds it) are taken over; the rest are read from the columns. The curves
    // of the last call stay kept though not drawn now, so a curve taken off
    // comes back at once; older ones are forgotten.
    // The curves it reads (not those taken over) come with their drawing at
    // `expected` when given.
    std::vector<std::shared_ptr<const CurveData>> curves_for(const Dataset& source, std::span<const std::size_t> rows,
                                                             const ChartPlan& plan,
                                                             const std::optional<ExpectedKeyAxis>& expected = {});
    // Whether curves_for(source, rows, plan) may take over curves it holds: until it
    // returns, none of those it holds now is freed.
    bool keeps_curves_for(const ChartPlan& plan) const { return x_ == plan.x.numbers; }
    // Forgets every curve.
    void clear();
    // Forgets every curve and hands out what it held (the curves, their X and columns).
    std::vector<std::shared_ptr<const void>> take_all();

private:
    // One curve's data and the column they were read from.
    struct Kept {
        std::shared_ptr<const Column> column;
        std::shared_ptr<const CurveData> data;
    };
    std::shared_ptr<const std::vector<double>> x_;
    // The curves of the last call, and those of the call before that it did not draw.
    std::map<std::string, Kept> curves_, dropped_;
};

} // namespace veltaro::ui
