#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

namespace {
// Widens a plottable's pen for the device while it draws, then gives it back.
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
} // namespace

double device_pen_scale(const QPainter* painter) {
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    return device ? device->devicePixelRatioF() : 1.0;
}

QPen device_pen(QPen pen, const QPainter* painter) {
    pen.setWidthF(pen.widthF() * device_pen_scale(painter));
    pen.setCosmetic(true);
    return pen;
}

void DeviceScaledGraph::draw(QCPPainter* painter) {
    DevicePenScope scope(mPen, painter);
    QCPGraph::draw(painter);
}

void DeviceScaledCurve::draw(QCPPainter* painter) {
    DevicePenScope scope(mPen, painter);
    QCPCurve::draw(painter);
}

} // namespace veltaro::ui
