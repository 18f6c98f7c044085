#pragma once
// A curve over ascending X drawn from shared CurveData. Painting a long graph
// is dominated by the plot's per-pixel sampling of every visible point, and
// fitting the axes by a walk over all values; both results depend only on the
// data and the view geometry, so they are worked out once and kept in the
// graph's cache: repaints, zoom steps back to a geometry seen last, and the
// graph that draws the same data next (a redraw that keeps the column) read
// them again. What is painted is exactly what the plot paints of all the points.
#include <QRect>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

#include <qcustomplot.h>

#include "ui/chart/CurveCaches.h"
#include "ui/chart/CurveData.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/DrawingPool.h"

namespace veltaro::ui {

// The line a graph works out of its points for one view geometry: the plot's
// own per-pixel sampling, the costly part of painting a long curve.
struct SampledLine {
    struct Geometry {
        std::ptrdiff_t begin = 0, end = 0;  // the visible points, as positions
        double lower = 0, upper = 0;        // the key axis range
        QRect area;                         // the axis rect, in layout pixels
        bool reversed = false, adaptive = false;
        bool key_log = false, value_log = false;  // the axes' scales: what the line leaves out as gaps
        bool operator==(const Geometry&) const = default;
    };
    std::optional<Geometry> geometry;
    // The line as drawn: a gap where a logarithmic axis cannot place a point.
    QVector<QCPGraphData> points;
};

class CurveGraph : public DeviceScaled<QCPGraph> {
public:
    // The lines of the last two geometries, the newer first (a plot that goes
    // back and forth between two layouts reads both: a curve taken off and put
    // back changes the value axis's labels and with them the plot area; an
    // export lays out its own), and the value ranges.
    struct Cache {
        std::array<SampledLine, 2> lines;
        ValueRanges value_range;
    };

    // `data` holds values over their keys; the graph draws them as they are,
    // keeping no points of the plot's own (read them through PlottedPoints),
    // and keeps `data` alive.
    // `cache` is what a graph over the same data worked out before.
    CurveGraph(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data, Cache cache = {});

    const CurveData& curve_data() const { return *data_; }
    // The cache, for the graph that draws the same data next; this one starts afresh.
    Cache take_cache() { return std::exchange(cache_, Cache{}); }

    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    // Draws the keys and values as the plot draws its points.
    void draw(QCPPainter* painter) override;
    // A dense dashed line draws its dashes along X (DenseDashes.h).
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;

private:
    // Whether the key axis is linear and horizontal, the one kind whose line
    // is worked out on the drawing pool; any other's is the plot's own, kept too.
    bool key_axis_is_linear() const;
    // The visible points, as positions: one beyond each edge, as the plot finds them.
    std::pair<std::ptrdiff_t, std::ptrdiff_t> visible() const;
    SampledLine::Geometry geometry_of(std::ptrdiff_t begin, std::ptrdiff_t end) const;
    // Appends the line of the points at positions [begin, end) at the axes now.
    void append_line(QVector<QCPGraphData>* lineData, std::ptrdiff_t begin, std::ptrdiff_t end) const;
    // Whether the newer kept line is the one for `geometry`, after making the
    // older one the newer when that one is.
    bool front_line_is(const SampledLine::Geometry& geometry) const;
    // Makes `points` the newer kept line, that of `geometry`.
    void keep_line(const SampledLine::Geometry& geometry, const std::vector<LinePoint>& points) const;
    void keep_line(const SampledLine::Geometry& geometry, QVector<QCPGraphData> points) const;
    // Makes the plot's own per-pixel sampling of the visible points the
    // newer kept line, that of `geometry` (an axis the pool does not sample),
    // on the plot's thread.
    void keep_plots_line(const SampledLine::Geometry& geometry) const;
    // The work of making the line for `geometry` this graph's newer line.
    DrawingWork sampling(const SampledLine::Geometry& geometry) const;
    // Works out this graph's line for `geometry` and, side by side with it,
    // that of every other shown graph of the plot whose kept lines are for
    // other geometries; each becomes the graph's newer line.
    void sample_with_shown_graphs(const SampledLine::Geometry& geometry) const;

    std::shared_ptr<const CurveData> data_;
    // Filled while the plot paints or fits its axes (see CurveCaches.h).
    mutable Cache cache_;
};

} // namespace veltaro::ui
