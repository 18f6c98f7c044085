#pragma once
// A curve over ascending X drawn from shared CurveData. Painting a long graph
// is dominated by the plot's per-pixel sampling of every visible point, and
// fitting the axes by a walk over all values; both results depend only on the
// data and the view geometry, so they are worked out once and kept with the
// data: repaints, zoom steps back to a geometry seen last, and a new plottable
// over the same data (a redraw that keeps the column) read them again. What is
// painted is exactly what the plot paints of all the points.
#include <memory>

#include <qcustomplot.h>

#include "ui/chart/CurveData.h"
#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

class CurveGraph : public DeviceScaled<QCPGraph> {
public:
    // `data` holds graph points; the graph shares them and keeps `data` alive.
    CurveGraph(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data);

    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void getOptimizedLineData(QVector<QCPGraphData>* lineData, const QCPGraphDataContainer::const_iterator& begin,
                              const QCPGraphDataContainer::const_iterator& end) const override;

private:
    SampledLine::Geometry geometry_of(const QCPGraphDataContainer::const_iterator& begin,
                                      const QCPGraphDataContainer::const_iterator& end) const;
    // Whether the newer kept line is the one for `geometry`, after making the
    // older one the newer when that one is.
    bool front_line_is(const SampledLine::Geometry& geometry) const;
    // Works out this graph's line for `geometry` over [begin, end) and, side by
    // side with it, that of every other shown graph of the plot whose kept
    // lines are for other geometries; each becomes the graph's newer line.
    void sample_with_shown_graphs(const SampledLine::Geometry& geometry,
                                  const QCPGraphDataContainer::const_iterator& begin,
                                  const QCPGraphDataContainer::const_iterator& end) const;

    std::shared_ptr<const CurveData> data_;
};

} // namespace veltaro::ui
