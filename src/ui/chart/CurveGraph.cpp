/*
 * Draws values over ascending keys as a line thinned to the plot's pixels, and keeps the thinned
 * lines so that a repaint at a known layout samples nothing. The draw method finds the visible
 * positions, append_line fetches the line for that layout, and the plot's own code turns it into
 * pixels. A line not yet kept is sampled through the drawing pool's work, or by QCPGraph where the
 * key axis is not linear and horizontal. Both routes end in keep_line, which fills the front slot
 * of cache_ that append_line then reads.
 */
#include "ui/chart/CurveGraph.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>

#include "core/chart/PixelLineSampling.h"
#include "ui/chart/DenseDashes.h"
#include "ui/chart/LogGaps.h"

namespace veltaro::ui {

// The cache may come from the plottable that drew the same data before. Its lines take precedence:
// the first drawing is stored just when both slots are empty. That drawing was laid out for linear
// axes that are not reversed, hence the false flags; if the real layout differs, front_line_is
// misses and the line is sampled anew.
CurveGraph::CurveGraph(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data, Cache cache)
    : DeviceScaled<QCPGraph>(key_axis, value_axis), data_(std::move(data)), cache_(std::move(cache)) {
    assert(data_ && data_->keys && !data_->path_points && "a graph draws values over their keys");
    assert(data_->keys->size() == data_->values.size());
    cache_.value_range.know(QCP::sdBoth, data_->value_extent, data_->has_value_extent);
    const bool nothing_kept = !cache_.lines[0].geometry && !cache_.lines[1].geometry;
    if (const auto& first = data_->first_drawing; first && nothing_kept) {
        const ExpectedKeyAxis& axis = first->axis;
        keep_line({std::ptrdiff_t(first->begin), std::ptrdiff_t(first->end), axis.lower, axis.upper, axis.area, false,
                   adaptiveSampling(), false, false},
                  first->line);
    }
}

void CurveGraph::keep_line(const SampledLine::Geometry& geometry, const std::vector<LinePoint>& points) const {
    QVector<QCPGraphData> line(qsizetype(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) line[qsizetype(k)] = QCPGraphData(points[k].key, points[k].value);
    keep_line(geometry, std::move(line));
}

// Overwrites the front slot, so on a repaint front_line_is must have missed first, which leaves
// the older line there. Gaps go in before the line is stored, so a kept line already suits the log
// flags in its geometry.
void CurveGraph::keep_line(const SampledLine::Geometry& geometry, QVector<QCPGraphData> points) const {
    gap_what_log_axes_cannot_place(points, 0, geometry.key_log, geometry.value_log);
    SampledLine& line = cache_.lines[0];
    line.points = std::move(points);
    line.geometry = geometry;
}

// The way for a vertical or logarithmic key axis, which KeyPixels, built from the area's left edge
// and width, does not describe.
void CurveGraph::keep_plots_line(const SampledLine::Geometry& geometry) const {
    // Of a copy of the visible points made for this alone: the plot reads its points by iterator.
    QVector<QCPGraphData> points(geometry.end - geometry.begin);
    for (std::ptrdiff_t i = geometry.begin; i < geometry.end; ++i)
        points[i - geometry.begin] = QCPGraphData((*data_->keys)[std::size_t(i)], data_->values[std::size_t(i)]);
    QVector<QCPGraphData> line;
    QCPGraph::getOptimizedLineData(&line, points.constBegin(), points.constEnd());
    keep_line(geometry, std::move(line));
}

namespace {

// Zero counts as neither positive nor negative, so it passes for sdBoth alone.
bool in_domain(double v, QCP::SignDomain domain) {
    return domain == QCP::sdBoth || (domain == QCP::sdPositive ? v > 0 : v < 0);
}

} // namespace

// Trimming from both ends is enough because the keys ascend. With keys 1, 2, 3, 4 and values NaN,
// 5, 6, NaN the range is 2 to 3; a NaN between two numbers changes nothing.
QCPRange CurveGraph::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
    // As the plot finds it over its points: the keys in the domain whose values are numbers.
    const std::vector<double>& keys = *data_->keys;
    std::span<const double> values = data_->values;
    std::size_t first = 0, last = keys.size();
    while (first < last && (std::isnan(values[first]) || !in_domain(keys[first], inSignDomain))) ++first;
    while (last > first && (std::isnan(values[last - 1]) || !in_domain(keys[last - 1], inSignDomain))) --last;
    foundRange = first < last;
    return foundRange ? QCPRange(keys[first], keys[last - 1]) : QCPRange();
}

QCPRange CurveGraph::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const {
    const std::vector<double>& keys = *data_->keys;
    // As the plot finds it over its points: the values in the domain over the keys in range.
    auto over_keys = [&](bool& found, QCP::SignDomain domain, std::size_t from, std::size_t to) {
        QCPRange range;
        found = false;
        for (std::size_t i = from; i < to; ++i) {
            const double v = data_->values[i];
            if (std::isnan(v) || !in_domain(v, domain)) continue;
            // The first number starts the range by itself; widening a default range would pull in
            // 0, giving 0 to 7 for the values 3 and 7.
            range = found ? QCPRange(std::min(range.lower, v), std::max(range.upper, v)) : QCPRange(v, v);
            found = true;
        }
        return range;
    };
    // A default range means no limit on the keys. Limited answers are worked out on each call and
    // not cached.
    if (inKeyRange != QCPRange()) {
        // Both bounds are inclusive: keys 1, 2, 2, 3 with the range 2 to 2 give positions 1 up to
        // 3, which takes in both twos.
        const auto from = std::size_t(std::lower_bound(keys.begin(), keys.end(), inKeyRange.lower) - keys.begin());
        const auto to = std::size_t(std::upper_bound(keys.begin(), keys.end(), inKeyRange.upper) - keys.begin());
        return over_keys(foundRange, inSignDomain, from, to);
    }
    // The constructor already made the sdBoth range known, so this walk runs for the positive or
    // negative domain, once for each.
    return cache_.value_range.get(foundRange, inSignDomain, [&](bool& found, QCP::SignDomain domain) {
        return over_keys(found, domain, 0, keys.size());
    });
}

bool CurveGraph::key_axis_is_linear() const {
    const QCPAxis* axis = keyAxis();
    return axis && axis->scaleType() == QCPAxis::stLinear && axis->orientation() == Qt::Horizontal;
}

// One point beyond each edge is included so that the line runs on to the border. Keys 0, 10, 20,
// 30, 40 seen from 12 to 28 give [1, 4), the keys 10, 20 and 30.
std::pair<std::ptrdiff_t, std::ptrdiff_t> CurveGraph::visible() const {
    const QCPAxis* key_axis = keyAxis();
    assert(key_axis);
    const auto [begin, end] = visible_positions(*data_->keys, key_axis->range().lower, key_axis->range().upper);
    return {std::ptrdiff_t(begin), std::ptrdiff_t(end)};
}

// A kept line is reused when all of these match. The value axis counts by its log flag alone, so
// moving or zooming the value range reuses the line.
SampledLine::Geometry CurveGraph::geometry_of(std::ptrdiff_t begin, std::ptrdiff_t end) const {
    const QCPAxis* key_axis = keyAxis();
    assert(key_axis);
    return {begin,
            end,
            key_axis->range().lower,
            key_axis->range().upper,
            key_axis->axisRect()->rect(),
            key_axis->rangeReversed(),
            adaptiveSampling(),
            is_logarithmic(key_axis),
            is_logarithmic(valueAxis())};
}

// Brings a match to the front, and on a miss leaves the older line there to be overwritten. With A
// and B kept and C wanted, the swap gives B, A; keep_line then makes it C, A, and B is dropped.
bool CurveGraph::front_line_is(const SampledLine::Geometry& geometry) const {
    auto& lines = cache_.lines;
    if (lines[0].geometry == geometry) return true;
    std::swap(lines[0], lines[1]);
    return lines[0].geometry == geometry;
}

namespace {

// What the pool needs to sample one graph's line: its numbers, shared, and the view in plain numbers.
struct LineInput {
    std::shared_ptr<const std::vector<double>> keys;
    GrowingVector<double> values;
    std::size_t begin = 0, end = 0;
    KeyPixels pixels;
    bool adaptive = true;
};

std::vector<LinePoint> sample_line(const LineInput& in) {
    const std::size_t count = in.end - in.begin;
    return sample_pixel_line(std::span(*in.keys).subspan(in.begin, count), in.values.span().subspan(in.begin, count),
                             in.pixels, in.adaptive);
}

} // namespace

// The sampling step gets its numbers in LineInput and does not touch the graph. The closing step
// writes to this graph's cache, so the graph must still exist when the result comes back.
DrawingWork CurveGraph::sampling(const SampledLine::Geometry& geometry) const {
    const QRect& area = geometry.area;
    LineInput input{data_->keys,
                    data_->values,
                    std::size_t(geometry.begin),
                    std::size_t(geometry.end),
                    KeyPixels{geometry.lower, geometry.upper, double(area.left()), double(area.width()), geometry.reversed},
                    geometry.adaptive};
    return drawing_work(std::move(input), &sample_line,
                        [this, geometry](std::vector<LinePoint> points) { keep_line(geometry, points); });
}

// Offers the other shown graphs the chance to sample in the same run; those with nothing visible
// or with their line at hand decline. The axis test comes first because visible() needs a key
// axis.
void CurveGraph::sample_with_shown_graphs(const SampledLine::Geometry& geometry) const {
    run_with_shown_curves(*this, sampling(geometry), [](const CurveGraph& graph) -> std::optional<DrawingWork> {
        if (!graph.key_axis_is_linear()) return std::nullopt;
        const auto [from, to] = graph.visible();
        if (from == to) return std::nullopt;
        const SampledLine::Geometry shown = graph.geometry_of(from, to);
        if (graph.front_line_is(shown)) return std::nullopt;
        return graph.sampling(shown);
    });
}

// The qualified call reaches the base drawing; an unqualified one would come back to this
// override.
void CurveGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
    draw_with_dense_dashes(*painter, lines, [&](const QVector<QPointF>& drawn) { QCPGraph::drawLinePlot(painter, drawn); });
}

void CurveGraph::append_line(QVector<QCPGraphData>* lineData, std::ptrdiff_t begin, std::ptrdiff_t end) const {
    const SampledLine::Geometry geometry = geometry_of(begin, end);
    if (!front_line_is(geometry)) {
        if (key_axis_is_linear()) sample_with_shown_graphs(geometry);
        else keep_plots_line(geometry);
    }
    // On a hit or after either way of sampling, the front slot must hold the line for this
    // geometry by now.
    const SampledLine& line = cache_.lines[0];
    // The points are shared, not copied; whoever changes its copy detaches it.
    if (lineData->isEmpty()) *lineData = line.points;
    else lineData->append(line.points);
}

void CurveGraph::draw(QCPPainter* painter) {
    // The plot's own drawing of a line without scatters, fill or selection
    // (the chart's curves have none), its visible points found over the keys.
    const QCPAxis* key_axis = keyAxis();
    if (!key_axis || !valueAxis() || key_axis->range().size() <= 0 || mLineStyle == lsNone) return;
    const auto [begin, end] = visible();
    if (begin == end) return;
    DevicePenScope scope(mPen, painter);
    QVector<QCPGraphData> line;
    append_line(&line, begin, end);
    // Puts the points in order of rising pixels. Pixels grow downwards, so a vertical axis flips
    // the order, a reversed range flips it too, and both together cancel out. Reversing detaches
    // this copy, so the kept line stays in key order.
    if (key_axis->rangeReversed() != (key_axis->orientation() == Qt::Vertical)) std::reverse(line.begin(), line.end());
    const QVector<QPointF> lines = dataToLines(line);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    drawLinePlot(painter, lines);
}

} // namespace veltaro::ui
