#include "ui/chart/CurveGraph.h"

#include <cassert>

#include "ui/chart/DrawingPool.h"
#include "ui/chart/LogGaps.h"

namespace veltaro::ui {

CurveGraph::CurveGraph(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data, Cache cache)
    : DeviceScaled<QCPGraph>(key_axis, value_axis), data_(std::move(data)), cache_(std::move(cache)) {
    assert(data_ && data_->graph_points && "a graph draws graph points");
    setData(data_->graph_points);
}

QCPRange CurveGraph::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const {
    if (inKeyRange != QCPRange()) return QCPGraph::getValueRange(foundRange, inSignDomain, inKeyRange);
    return cache_.value_range.get(foundRange, inSignDomain, [this](bool& found, QCP::SignDomain domain) {
        return QCPGraph::getValueRange(found, domain, QCPRange());
    });
}

SampledLine::Geometry CurveGraph::geometry_of(const QCPGraphDataContainer::const_iterator& begin,
                                              const QCPGraphDataContainer::const_iterator& end) const {
    const QCPAxis* key_axis = keyAxis();
    assert(key_axis);
    const auto first = mDataContainer->constBegin();
    return {begin - first,
            end - first,
            key_axis->range().lower,
            key_axis->range().upper,
            key_axis->axisRect()->rect(),
            key_axis->rangeReversed(),
            key_axis->scaleType() == QCPAxis::stLogarithmic,
            adaptiveSampling()};
}

bool CurveGraph::front_line_is(const SampledLine::Geometry& geometry) const {
    auto& lines = cache_.lines;
    if (lines[0].geometry == geometry) return true;
    std::swap(lines[0], lines[1]);
    return lines[0].geometry == geometry;
}

void CurveGraph::sample_with_shown_graphs(const SampledLine::Geometry& geometry,
                                          const QCPGraphDataContainer::const_iterator& begin,
                                          const QCPGraphDataContainer::const_iterator& end) const {
    // Each line is worked out by the plot's own code over the graph's own data.
    auto sample = [](const CurveGraph* graph, SampledLine::Geometry shown, QCPGraphDataContainer::const_iterator from,
                     QCPGraphDataContainer::const_iterator to) {
        return [=] {
            SampledLine& line = graph->cache_.lines[0];
            line.points.clear();
            graph->QCPGraph::getOptimizedLineData(&line.points, from, to);
            line.geometry = shown;
        };
    };
    run_with_shown_curves(*this, sample(this, geometry, begin, end), [&](const CurveGraph& graph) {
        QCPGraphDataContainer::const_iterator from, to;
        graph.getVisibleDataBounds(from, to, QCPDataRange(0, graph.dataCount()));
        if (from == to) return std::function<void()>();
        const SampledLine::Geometry shown = graph.geometry_of(from, to);
        if (graph.front_line_is(shown)) return std::function<void()>();
        return std::function<void()>(sample(&graph, shown, from, to));
    });
}

void CurveGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
                                      const QCPGraphDataContainer::const_iterator& begin,
                                      const QCPGraphDataContainer::const_iterator& end) const {
    if (!keyAxis()) return QCPGraph::getOptimizedLineData(lineData, begin, end);
    const SampledLine::Geometry geometry = geometry_of(begin, end);
    if (!front_line_is(geometry)) sample_with_shown_graphs(geometry, begin, end);
    const SampledLine& line = cache_.lines[0];
    // The points are shared, not copied; whoever changes its copy detaches it.
    const qsizetype from = lineData->size();
    if (lineData->isEmpty()) *lineData = line.points;
    else lineData->append(line.points);
    gap_what_log_axes_cannot_place(*lineData, from, is_logarithmic(keyAxis()), is_logarithmic(valueAxis()));
}

} // namespace veltaro::ui
