#pragma once
// Pen widths on the chart are logical pixels. Cosmetic pens (fast at every
// scale) are measured in device pixels, so on a screen of two device pixels
// per point they would draw hairlines; these helpers scale them by the device
// pixel ratio of what is painted on. The exported picture paints on an image
// of ratio 1 with its own scale, so it keeps its widths as they are.
#include <QPen>

#include <qcustomplot.h>

namespace veltaro::ui {

// The device pixel ratio of the painter's device; 1 without a device.
double device_pen_scale(const QPainter* painter);
// `pen` as a cosmetic pen of its width times device_pen_scale(painter).
QPen device_pen(QPen pen, const QPainter* painter);

// A graph (ascending X) and a curve (X in recorded order) whose pen is drawn at
// the device's scale; their own pen keeps the logical width.
class DeviceScaledGraph : public QCPGraph {
public:
    using QCPGraph::QCPGraph;

protected:
    void draw(QCPPainter* painter) override;
};

class DeviceScaledCurve : public QCPCurve {
public:
    using QCPCurve::QCPCurve;

protected:
    void draw(QCPPainter* painter) override;
};

} // namespace veltaro::ui
