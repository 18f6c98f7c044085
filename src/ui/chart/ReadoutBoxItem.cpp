/*
 * Draws the note box, its text and an arrow to the anchor point, all worked out anew at each draw
 * from the axes' current ranges. Sizes given in points are turned into pixels, place_readout_box
 * picks the spot, and drawn_box_ keeps the rectangle that was really painted.
 */
#include "ui/chart/ReadoutBoxItem.h"

#include "core/chart/ReadoutBoxPlacement.h"
#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

namespace {
const QColor EDGE("#666666");
const QColor FACE("#fff8dc");
constexpr double FACE_OPACITY = 0.95;
constexpr double LINE_WIDTH = 0.9;
constexpr double OFFSET_POINTS = 14;
constexpr double PADDING_PER_FONT_SIZE = 0.35;
} // namespace

ReadoutBoxItem::ReadoutBoxItem(QCustomPlot* plot) : QCPAbstractItem(plot), anchor(createPosition("anchor")) {
    // Whole inside the widget matters more than staying inside the axes.
    setClipToAxisRect(false);
    setSelectable(false);
}

// A negative distance means no hit, so the box never takes a click from what lies beneath it.
double ReadoutBoxItem::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

void ReadoutBoxItem::draw(QCPPainter* painter) {
    // Emptied first, so that an early return leaves no rectangle from an earlier draw.
    drawn_box_ = QRectF();
    QCPAxis* x_axis = anchor->keyAxis();
    QCPAxis* y_axis = anchor->valueAxis();
    if (!x_axis || !y_axis) return;
    const QPointF coords = anchor->coords();
    const bool anchor_visible = readout_anchor_visible(coords.x(), coords.y(), {x_axis->range().lower, x_axis->range().upper},
                                                       {y_axis->range().lower, y_axis->range().upper});
    if (!anchor_visible) return;

    const QPointF point = anchor->pixelPosition();
    const double pixels_per_point = mParentPlot->logicalDpiY() / 72.0;
    const double offset = OFFSET_POINTS * pixels_per_point;
    // A font set in pixels reports a point size of -1, and its pixel size is used then. At 96 dots
    // per inch, 12 points give 16 pixels and a padding of 5.6.
    const double font_pixels = font_.pointSizeF() > 0 ? font_.pointSizeF() * pixels_per_point : font_.pixelSize();
    const double padding = PADDING_PER_FONT_SIZE * font_pixels;
    painter->setFont(font_);
    // The huge rectangle keeps long lines from wrapping, so the size follows the text's own line
    // breaks.
    const QRectF text_rect = QFontMetricsF(font_).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text_);
    const QRect widget = mParentPlot->viewport();
    const ReadoutBoxPlace place =
        place_readout_box({point.x(), point.y()}, text_rect.width() + 2 * padding, text_rect.height() + 2 * padding,
                          offset, {double(widget.left()), double(widget.top()), double(widget.width()), double(widget.height())});
    const QRectF box(place.box.left, place.box.top, place.box.width, place.box.height);

    painter->setPen(device_pen(QPen(EDGE, LINE_WIDTH), painter));
    const QPointF start(place.arrow_start.x, place.arrow_start.y);
    // Without a distance between box and point the arrow head would have no direction.
    if (start != point) {
        painter->drawLine(start, point);
        QCPLineEnding head(QCPLineEnding::esLineArrow, 6, 8);
        head.draw(painter, QCPVector2D(point), QCPVector2D(point - start));
    }
    QColor face = FACE;
    face.setAlphaF(FACE_OPACITY);
    painter->setBrush(face);
    const double radius = padding * 0.6;
    painter->drawRoundedRect(box, radius, radius);
    painter->setPen(QPen(Qt::black));
    // Takes off the same padding that was added to the size above, which leaves the text its
    // measured space.
    painter->drawText(box.adjusted(padding, padding, -padding, -padding), Qt::AlignLeft | Qt::AlignTop, text_);
    drawn_box_ = box;
}

} // namespace veltaro::ui
