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

// Widens a pen for the painter's device while it draws, then gives it back.
class DevicePenScope {
public:
    DevicePenScope(QPen& pen, const QPainter* painter) : pen_(pen), logical_(pen) { pen_ = device_pen(logical_, painter); }
    ~DevicePenScope() { pen_ = logical_; }
    DevicePenScope(const DevicePenScope&) = delete;
    DevicePenScope& operator=(const DevicePenScope&) = delete;

private:
    QPen& pen_;
    const QPen logical_;
};

// A plottable or item of QCustomPlot (a graph, a curve, a straight line)
// whose pen is drawn at the device's scale; its own pen keeps the logical width.
template <typename Base>
class DeviceScaled : public Base {
public:
    using Base::Base;

protected:
    void draw(QCPPainter* painter) override {
        DevicePenScope scope(this->mPen, painter);
        Base::draw(painter);
    }
};

} // namespace veltaro::ui
