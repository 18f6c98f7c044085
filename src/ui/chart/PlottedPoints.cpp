/*
 * Settles once, on construction, where a plottable's points lie, so that each later read only
 * picks between two flat arrays and a plot container.
 */
#include "ui/chart/PlottedPoints.h"

#include <cassert>

#include "ui/chart/CurveGraph.h"

namespace veltaro::ui {

PlottedPoints::PlottedPoints(const QCPAbstractPlottable& plottable) {
    // Asked before the plain graph: read as one, a curve of ours would show its empty container.
    if (auto* ours = dynamic_cast<const CurveGraph*>(&plottable)) {
        const CurveData& data = ours->curve_data();
        size_ = data.keys->size();
        keys_ = data.keys->data();
        values_ = data.values.data();
    } else if (auto* graph = qobject_cast<const QCPGraph*>(&plottable)) {
        graph_ = graph->data().data();
        size_ = std::size_t(graph_->size());
    } else if (auto* curve = qobject_cast<const QCPCurve*>(&plottable)) {
        curve_ = curve->data().data();
        size_ = std::size_t(curve_->size());
    }
}

double PlottedPoints::key(std::size_t i) const {
    assert(i < size_);
    if (keys_) return keys_[i];
    // A plottable of neither kind has size 0, so no index is valid and the null curve_ is not
    // reached.
    return graph_ ? graph_->at(int(i))->key : curve_->at(int(i))->key;
}

double PlottedPoints::value(std::size_t i) const {
    assert(i < size_);
    if (values_) return values_[i];
    return graph_ ? graph_->at(int(i))->value : curve_->at(int(i))->value;
}

} // namespace veltaro::ui
