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
    std::shared_ptr<const CurveData> data_;
};

} // namespace veltaro::ui
