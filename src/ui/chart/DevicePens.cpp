/*
 * Turns logical pen widths into device pixels for the device being painted on.
 */
#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

double device_pen_scale(const QPainter* painter) {
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    return device ? device->devicePixelRatioF() : 1.0;
}

QPen device_pen(QPen pen, const QPainter* painter) {
    // A width of 1.5 at ratio 2 becomes 3.
    pen.setWidthF(pen.widthF() * device_pen_scale(painter));
    pen.setCosmetic(true);
    return pen;
}

} // namespace veltaro::ui
