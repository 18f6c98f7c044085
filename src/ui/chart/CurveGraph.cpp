#include "ui/chart/CurveGraph.h"

#include <cassert>
#include <span>

#include "core/chart/PixelLineSampling.h"
#include "ui/chart/DenseDashes.h"
#include "ui/chart/LogGaps.h"

namespace veltaro::ui {

CurveGraph::CurveGraph(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data, Cache cache)
    : DeviceScaled<QCPGraph>(key_axis, value_axis), data_(std::move(data)), cache_(std::move(cache)) {
    assert(data_ && data_->graph_points && data_->keys && "a graph draws graph points over their keys");
    assert(data_->keys->size() == data_->values.size() && int(data_->values.size()) == data_->graph_points->size());
    setData(data_->graph_points);
    cache_.value_range.know(QCP::sdBoth, data_->value_extent, data_->has_value_extent);
    const bool nothing_kept = !cache_.lines[0].geometry && !cache_.lines[1].geometry;
    if (const auto& first = data_->first_drawing; first && nothing_kept) {
        const ExpectedKeyAxis& axis = first->axis;
        keep_line({std::ptrdiff_t(first->begin), std::ptrdiff_t(first->end), axis.lower, axis.upper, axis.area, false,
                   adaptiveSampling()},
                  first->line);
    }
}

void CurveGraph::keep_line(const SampledLine::Geometry& geometry, const std::vector<LinePoint>& points) const {
    SampledLine& line = cache_.lines[0];
    line.points.resize(qsizetype(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) line.points[qsizetype(k)] = QCPGraphData(points[k].key, points[k].value);
    line.geometry = geometry;
}

QCPRange CurveGraph::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const {
    if (inKeyRange != QCPRange()) return QCPGraph::getValueRange(foundRange, inSignDomain, inKeyRange);
    return cache_.value_range.get(foundRange, inSignDomain, [this](bool& found, QCP::SignDomain domain) {
        return QCPGraph::getValueRange(found, domain, QCPRange());
    });
}

bool CurveGraph::key_axis_is_linear() const {
    const QCPAxis* axis = keyAxis();
    return axis && axis->scaleType() == QCPAxis::stLinear && axis->orientation() == Qt::Horizontal;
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
            adaptiveSampling()};
}

bool CurveGraph::front_line_is(const SampledLine::Geometry& geometry) const {
    auto& lines = cache_.lines;
    if (lines[0].geometry == geometry) return true;
    std::swap(lines[0], lines[1]);
    return lines[0].geometry == geometry;
}

namespace {

// What the pool needs to sample one graph's line: its numbers, shared, and the view in plain numbers.
struct LineInput {
    std::shared_ptr<const std::vector<double>> keys, values;
    std::size_t begin = 0, end = 0;
    KeyPixels pixels;
    bool adaptive = true;
};

std::vector<LinePoint> sample_line(const LineInput& in) {
    const std::size_t count = in.end - in.begin;
    return sample_pixel_line(std::span(*in.keys).subspan(in.begin, count), std::span(*in.values).subspan(in.begin, count),
                             in.pixels, in.adaptive);
}

} // namespace

DrawingWork CurveGraph::sampling(const SampledLine::Geometry& geometry) const {
    const QRect& area = geometry.area;
    LineInput input{data_->keys,
                    std::shared_ptr<const std::vector<double>>(data_, &data_->values),
                    std::size_t(geometry.begin),
                    std::size_t(geometry.end),
                    KeyPixels{geometry.lower, geometry.upper, double(area.left()), double(area.width()), geometry.reversed},
                    geometry.adaptive};
    return drawing_work(std::move(input), &sample_line,
                        [this, geometry](std::vector<LinePoint> points) { keep_line(geometry, points); });
}

void CurveGraph::sample_with_shown_graphs(const SampledLine::Geometry& geometry) const {
    run_with_shown_curves(*this, sampling(geometry), [](const CurveGraph& graph) -> std::optional<DrawingWork> {
        if (!graph.key_axis_is_linear()) return std::nullopt;
        QCPGraphDataContainer::const_iterator from, to;
        graph.getVisibleDataBounds(from, to, QCPDataRange(0, graph.dataCount()));
        if (from == to) return std::nullopt;
        const SampledLine::Geometry shown = graph.geometry_of(from, to);
        if (graph.front_line_is(shown)) return std::nullopt;
        return graph.sampling(shown);
    });
}

void CurveGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
    draw_with_dense_dashes(*painter, lines, [&](const QVector<QPointF>& drawn) { QCPGraph::drawLinePlot(painter, drawn); });
}

void CurveGraph::getOptimizedLineData(QVector<QCPGraphData>* lineData,
                                      const QCPGraphDataContainer::const_iterator& begin,
                                      const QCPGraphDataContainer::const_iterator& end) const {
    const qsizetype from = lineData->size();
    if (!key_axis_is_linear() || begin == end) {
        QCPGraph::getOptimizedLineData(lineData, begin, end);
    } else {
        const SampledLine::Geometry geometry = geometry_of(begin, end);
        if (!front_line_is(geometry)) sample_with_shown_graphs(geometry);
        const SampledLine& line = cache_.lines[0];
        // The points are shared, not copied; whoever changes its copy detaches it.
        if (lineData->isEmpty()) *lineData = line.points;
        else lineData->append(line.points);
    }
    gap_what_log_axes_cannot_place(*lineData, from, is_logarithmic(keyAxis()), is_logarithmic(valueAxis()));
}

} // namespace veltaro::ui
