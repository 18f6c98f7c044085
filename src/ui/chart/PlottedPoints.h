#pragma once
// The points a chart's plottable draws, read one way whatever holds them: a
// CurveGraph draws the keys and values of its shared CurveData and keeps no
// points of the plot's own, a row-order curve or a plain graph draws its
// plot's container. Whoever counts, walks or samples a curve's points (the
// legend's placing, the counts of a written chart, tests) reads them here,
// never through the plot's data() of a graph, which is empty for ours.
#include <cstddef>

#include <qcustomplot.h>

namespace veltaro::ui {

class PlottedPoints {
public:
    // The points of `plottable`, which must outlive this view and keep its
    // points meanwhile; none for a plottable that is neither graph nor curve.
    explicit PlottedPoints(const QCPAbstractPlottable& plottable);

    std::size_t size() const { return size_; }
    // The key and value of the point at `i` (< size()), in the order drawn.
    double key(std::size_t i) const;
    double value(std::size_t i) const;

private:
    std::size_t size_ = 0;
    // Shared keys and values (a CurveGraph), or else the plot's points of a graph or a curve.
    const double* keys_ = nullptr;
    const double* values_ = nullptr;
    const QCPGraphDataContainer* graph_ = nullptr;
    const QCPCurveDataContainer* curve_ = nullptr;
};

} // namespace veltaro::ui
