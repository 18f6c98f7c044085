#include "ui/chart/StripStroke.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/chart/DrawingPool.h"

namespace veltaro::ui {

namespace {

// Below this many segments a strip's image (filled, then laid over the
// device) costs about what stroking them on the painter's thread does.
constexpr qsizetype SEGMENTS_PER_STRIP = 1024;
// Strips per pool thread: on a busy machine a thread may wait for a core
// while the others take the strips left.
constexpr std::size_t STRIPS_PER_THREAD = 4;

// The device's size in device pixels when the painter paints into memory
// with Qt's raster engine; empty otherwise.
QSize raster_device_size(QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device) return {};
    if (device->devType() == QInternal::Image) return static_cast<const QImage*>(device)->size();
    if (device->devType() == QInternal::Pixmap) return static_cast<const QPixmap*>(device)->size();
    return {};
}

// Calls draw(i) for each segment (i - 1, i) that QCustomPlot's fast polyline
// draws: it starts after the first point without a NaN, and the point that
// follows a NaN starts the line anew without a segment to it.
template <typename Draw>
void for_each_drawn_segment(const QVector<QPointF>& lines, Draw draw) {
    auto missing = [&](qsizetype i) { return std::isnan(lines[i].x()) || std::isnan(lines[i].y()); };
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i < n && missing(i)) ++i;
    bool last_missing = false;
    for (++i; i < n; ++i) {
        if (missing(i)) last_missing = true;
        else if (last_missing) last_missing = false;
        else draw(i);
    }
}

// One strip's segments (by their second point), the bounds of their points
// (in the painter's coordinates) and the image they are stroked onto.
struct Strip {
    std::vector<qsizetype> segments;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    QRect device_area;  // what its image may hold, in device pixels
    QImage image;

    void add(qsizetype i, const QPointF& a, const QPointF& b) {
        segments.push_back(i);
        left = std::min({left, a.x(), b.x()});
        right = std::max({right, a.x(), b.x()});
        top = std::min({top, a.y(), b.y()});
        bottom = std::max({bottom, a.y(), b.y()});
    }
};

// What every strip's painter copies of the plot's painter.
struct StrokeState {
    double ratio = 1;
    QRect layer_clip;
    QCPPainter::PainterModes modes;
    bool antialiased = false;
    QPainter::RenderHints hints;
    QTransform transform;
    QPen pen;
};

void stroke_strip(Strip& strip, const QVector<QPointF>& lines, const StrokeState& state) {
    const QRect& area = strip.device_area;
    strip.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    strip.image.fill(Qt::transparent);
    strip.image.setDevicePixelRatio(state.ratio);
    QCPPainter painter(&strip.image);
    // The image's first pixel is the area's, in whole device pixels.
    const QTransform to_area = QTransform::fromTranslate(-area.left() / state.ratio, -area.top() / state.ratio);
    // In the plot's order: the layer's clip, then the plottable's antialiasing.
    painter.setWorldTransform(to_area);
    painter.setClipRect(state.layer_clip);
    painter.setModes(state.modes);
    painter.setAntialiasing(state.antialiased);
    painter.setRenderHints(~state.hints, false);
    painter.setRenderHints(state.hints, true);
    painter.setWorldTransform(state.transform * to_area);
    painter.setPen(state.pen);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype i : strip.segments) painter.drawLine(lines[i - 1], lines[i]);
}

} // namespace

bool stroke_in_strips(QCPPainter& painter, const QVector<QPointF>& lines, const QRect& layer_clip) {
    if (lines.size() < 2 * SEGMENTS_PER_STRIP) return false;
    const QPen& pen = painter.pen();
    const bool plain_pen = pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern;
    const bool rasterized =
        !painter.modes().testFlag(QCPPainter::pmVectorized) && !painter.modes().testFlag(QCPPainter::pmNoCaching);
    const QSize device_size = raster_device_size(painter);
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 0;
    const bool whole_ratio = ratio >= 1 && ratio == std::floor(ratio);
    const bool plain_painting =
        painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
    // The layer set its clip before antialiasing shifted the painter by half a pixel.
    const double shift = painter.antialiasing() ? 0.5 : 0.0;
    const bool only_shifted = painter.worldTransform() == QTransform::fromTranslate(shift, shift);
    const bool layer_clipped =
        painter.hasClipping() && painter.clipBoundingRect() == QRectF(layer_clip).translated(-shift, -shift);
    if (!plain_pen || !rasterized || device_size.isEmpty() || !whole_ratio || !plain_painting || !only_shifted ||
        !layer_clipped)
        return false;

    const std::size_t strip_count =
        std::min(STRIPS_PER_THREAD * drawing_pool().threads(), std::size_t(lines.size() / SEGMENTS_PER_STRIP));
    if (strip_count < 2 || layer_clip.width() <= 0) return false;
    std::vector<Strip> strips(strip_count);
    // A segment belongs to the strip of its left end: the kept points of a
    // pixel column stay together, and a strip's image holds a narrow area.
    const double strip_width = double(layer_clip.width()) / double(strip_count);
    for_each_drawn_segment(lines, [&](qsizetype i) {
        const QPointF& a = lines[i - 1];
        const QPointF& b = lines[i];
        const double left = std::min(a.x(), b.x());
        const double k = std::clamp(std::floor((left - layer_clip.left()) / strip_width), 0.0, double(strip_count - 1));
        strips[std::size_t(k)].add(i, a, b);
    });
    // A wide pen, its square caps and antialiasing's fringe reach this far
    // beyond the points (device pixels).
    const double pen_pixels = pen.isCosmetic() ? pen.widthF() : pen.widthF() * ratio;
    const int reach = int(std::ceil(std::max(pen_pixels, 1.0))) + 3;
    const QRect device_clip(layer_clip.topLeft() * ratio, layer_clip.size() * ratio);
    for (Strip& strip : strips) {
        if (strip.segments.empty()) continue;
        // Beyond the device it is cut off anyway; the bound keeps the numbers in range.
        auto device = [&](double at) { return std::clamp((at + shift) * ratio, -1e6, 1e6); };
        auto low = [&](double at) { return int(std::floor(device(at))) - reach; };
        auto high = [&](double at) { return int(std::ceil(device(at))) + reach; };
        const QRect reached(QPoint(low(strip.left), low(strip.top)), QPoint(high(strip.right), high(strip.bottom)));
        strip.device_area = reached & device_clip & QRect(QPoint(0, 0), device_size);
    }

    const StrokeState state{ratio, layer_clip, painter.modes(), painter.antialiasing(), painter.renderHints(),
                            painter.worldTransform(), pen};
    drawing_pool().run(strips.size(), [&](std::size_t k) {
        if (!strips[k].device_area.isEmpty()) stroke_strip(strips[k], lines, state);
    });

    // Pixel for pixel over the device, in the strips' order.
    painter.save();
    painter.setWorldTransform(QTransform());
    for (const Strip& strip : strips)
        if (!strip.device_area.isEmpty()) painter.drawImage(QPointF(strip.device_area.topLeft()) / ratio, strip.image);
    painter.restore();
    return true;
}

} // namespace veltaro::ui
