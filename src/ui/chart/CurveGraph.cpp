#include "ui/chart/CurveGraph.h"

#include <cassert>

namespace veltaro::ui {

CurveGraph::CurveGraph(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data)
    : DeviceScaled<QCPGraph>(key_axis, value_axis), data_(std::move(data)) {
    assert(data_ && data_->graph_points && "a graph draws graph points");
    setData(data_->graph_points);
}

QCPRange CurveGraph::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const {
    const bool whole_data = inKeyRange == QCPRange();
    const auto domain = std::size_t(inSignDomain);
    if (!whole_data || domain >= data_->value_range.size())
        return QCPGraph::getValueRange(foundRange, inSignDomain, inKeyRange);
    auto& known = data_->value_range[domain];
    if (!known) {
        bool found = false;
        QCPRange range = QCPGraph::getValueRange(found, inSignDomain, inKeyRange);
        known = std::pair(range, found);
    }
    foundRange = known->second;
    return known->first;
}

void CurveGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
                                      const QCPGraphDataContainer::const_iterator& begin,
                                      const QCPGraphDataContainer::const_iterator& end) const {
    const QCPAxis* key_axis = keyAxis();
    if (!key_axis) return QCPGraph::getOptimizedLineData(lineData, begin, end);
    const auto first = mDataContainer->constBegin();
    const SampledLine::Geometry geometry{begin - first,
                                         end - first,
                                         key_axis->range().lower,
                                         key_axis->range().upper,
                                         key_axis->axisRect()->rect(),
                                         key_axis->rangeReversed(),
                                         key_axis->scaleType() == QCPAxis::stLogarithmic,
                                         adaptiveSampling()};
    auto& lines = data_->lines;
    if (lines[0].geometry != geometry) {
        std::swap(lines[0], lines[1]);
        if (lines[0].geometry != geometry) {
            lines[0].points.clear();
            QCPGraph::getOptimizedLineData(&lines[0].points, begin, end);
            lines[0].geometry = geometry;
        }
    }
    const SampledLine& line = lines[0];
    // The points are shared, not copied; whoever changes its copy detaches it.
    if (lineData->isEmpty()) *lineData = line.points;
    else lineData->append(line.points);
}

} // namespace veltaro::ui
