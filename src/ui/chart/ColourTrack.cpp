#include "ui/chart/ColourTrack.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/chart/TrackRaster.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/DrawingPool.h"

namespace veltaro::ui {

namespace {

// Pixels per logical pixel beyond which an exported image gains nothing visible.
constexpr double MOST_SCALE = 4;
// Below this many pixels the image is coloured on the calling thread.
constexpr std::size_t PARALLEL_PIXELS = 200'000;

// The extent of the finite values of `v`; none without one.
std::optional<XLimits> finite_extent(const std::vector<double>& v) {
    std::optional<XLimits> out;
    for (double d : v) {
        if (!std::isfinite(d)) continue;
        if (!out) out = XLimits{d, d};
        out->left = std::min(out->left, d);
        out->right = std::max(out->right, d);
    }
    return out;
}

} // namespace

ColourTrack::ColourTrack(QCPAxis* key_axis, QCPAxis* value_axis, const XYPlan& plan, std::vector<std::uint8_t> step,
                         std::vector<QRgb> palette, double pen)
    : QCPAbstractPlottable(key_axis, value_axis), x_(plan.x), y_(plan.y), step_(std::move(step)),
      palette_(std::move(palette)), pen_(pen) {
    assert(step_.size() == x_.size() && y_.size() == x_.size());
    assert(std::all_of(step_.begin(), step_.end(),
                       [&](std::uint8_t s) { return s == NO_COLOUR_STEP || s < palette_.size(); }));
    assert(std::all_of(palette_.begin(), palette_.end(), [](QRgb c) { return qAlpha(c) == 255; }));
    x_extent_ = finite_extent(x_);
    y_extent_ = finite_extent(y_);
    setSelectable(QCP::stNone);
}

double ColourTrack::selectTest(const QPointF&, bool, QVariant*) const {
    // The view finds the point under the pointer itself (nearest_xy_entry).
    return -1;
}

QCPRange ColourTrack::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = x_extent_.has_value();
    return x_extent_ ? QCPRange(x_extent_->left, x_extent_->right) : QCPRange();
}

QCPRange ColourTrack::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = y_extent_.has_value();
    return y_extent_ ? QCPRange(y_extent_->left, y_extent_->right) : QCPRange();
}

QImage ColourTrack::paint_image(const Layout& layout) const {
    RasterArea area;
    area.x_lower = layout.x_lower;
    area.x_upper = layout.x_upper;
    area.y_lower = layout.y_lower;
    area.y_upper = layout.y_upper;
    area.width = int(std::lround(layout.area.width() * layout.scale));
    area.height = int(std::lround(layout.area.height() * layout.scale));
    area.pen = std::max(1, int(std::lround(pen_ * layout.scale)));
    const TrackRaster raster = raster_track(x_, y_, step_, area, &drawing_pool());
    QImage image(raster.width, raster.height, layout.format);
    if (image.isNull()) return image;
    const std::size_t width = std::size_t(raster.width);
    // The image's bits are taken once here: QImage's own accessors count
    // detaches, which is not for several threads.
    uchar* const bits = image.bits();
    const std::size_t stride = std::size_t(image.bytesPerLine());
    run_ranges(drawing_pool(), std::size_t(raster.height), PARALLEL_PIXELS / std::max<std::size_t>(width, 1),
               [&](std::size_t begin, std::size_t end) {
                   for (std::size_t line = begin; line < end; ++line) {
                       auto* out = reinterpret_cast<QRgb*>(bits + line * stride);
                       const std::uint32_t* in = raster.stretch.data() + line * width;
                       for (std::size_t p = 0; p < width; ++p)
                           out[p] = in[p] == 0 ? 0 : palette_[step_[in[p] - 1]];
                   }
               });
    image.setDevicePixelRatio(layout.scale);
    return image;
}

void ColourTrack::draw(QCPPainter* painter) {
    const QRect area = keyAxis()->axisRect()->rect();
    const QCPRange xs = keyAxis()->range(), ys = valueAxis()->range();
    // The device's pixels per logical one: the screen's ratio, or an exported
    // picture's scale (a vector file's resolution is capped: its image would be huge).
    const double scale = device_pen_scale(painter) * std::clamp(painter->combinedTransform().m11(), 1.0, MOST_SCALE);
    // Reversed or logarithmic axes are not the XY view's; the track then shows nothing.
    const bool plain = keyAxis()->scaleType() == QCPAxis::stLinear && valueAxis()->scaleType() == QCPAxis::stLinear &&
                       !keyAxis()->rangeReversed() && !valueAxis()->rangeReversed();
    if (!plain || area.isEmpty()) return;
    // The screen blends premultiplied pixels as they are; a PDF or SVG writer
    // takes plain ARGB and would convert any other image first (in Qt's own
    // worker threads). The pixels are transparent or opaque palette colours,
    // whose bits are the same in both formats.
    const bool raster = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
    const QImage::Format format = raster ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    const Layout now{xs.lower, xs.upper, ys.lower, ys.upper, area, scale, format};
    if (kept_layout_ != now) {
        kept_image_ = paint_image(now);
        kept_layout_ = now;
    }
    if (kept_image_.isNull()) return;
    // QCustomPlot moves an antialiased painter by half a pixel (for crisp
    // lines), which would move the image's pixels by one; and it puts the
    // value axis's lower end on the area's last pixel line (QRect::bottom()),
    // one above the edge the image's last line ends at.
    painter->setAntialiasing(false);
    painter->drawImage(QRectF(area).translated(0, -1), kept_image_);
}

void ColourTrack::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    if (palette_.empty()) return;
    painter->setPen(QPen(QColor::fromRgba(palette_[palette_.size() / 2]), pen_));
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

} // namespace veltaro::ui
