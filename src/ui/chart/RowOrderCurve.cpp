#include "ui/chart/RowOrderCurve.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "ui/chart/DenseDashes.h"
#include "ui/chart/LogGaps.h"
#include "ui/chart/StripStroke.h"

namespace veltaro::ui {

RowOrderCurve::RowOrderCurve(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data,
                             Cache cache)
    : DeviceScaled<QCPCurve>(key_axis, value_axis), data_(std::move(data)), cache_(std::move(cache)) {
    assert(data_ && data_->path_points && data_->keys && "a row-order curve draws path points over their keys");
    assert(data_->keys->size() == data_->values.size());
    setData(data_->path_points);
    cache_.value_range.know(QCP::sdBoth, data_->value_extent, data_->has_value_extent);
    const bool nothing_kept = !cache_.kept[0].layout && !cache_.kept[1].layout;
    if (const auto& first = data_->first_drawing; first && nothing_kept) {
        const ExpectedKeyAxis& axis = first->axis;
        keep_points({axis.lower, axis.upper, axis.area.left(), axis.area.width(), false, DevicePixels{}}, first->kept);
    }
}

void RowOrderCurve::keep_points(const Layout& layout, const std::vector<std::size_t>& kept) const {
    const std::vector<double>& keys = *data_->keys;
    std::span<const double> values = data_->values;
    // Each point keeps its row as its place in the curve's order.
    QVector<QCPCurveData> points(qsizetype(kept.size()));
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const std::size_t i = kept[k];
        points[qsizetype(k)] = QCPCurveData(double(i), keys[i], values[i]);
    }
    Kept& front = cache_.kept[0];
    front.points.reset(new QCPCurveDataContainer);
    front.points->set(points, true);
    front.layout = layout;
}

QCPRange RowOrderCurve::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const {
    if (inKeyRange != QCPRange()) return QCPCurve::getValueRange(foundRange, inSignDomain, inKeyRange);
    return cache_.value_range.get(foundRange, inSignDomain, [this](bool& found, QCP::SignDomain domain) {
        return QCPCurve::getValueRange(found, domain, QCPRange());
    });
}

std::optional<RowOrderCurve::Layout> RowOrderCurve::layout(DevicePixels device) const {
    const QCPAxis* axis = keyAxis();
    const bool thinnable = axis && axis->scaleType() == QCPAxis::stLinear && axis->range().size() != 0 &&
                           axis->orientation() == Qt::Horizontal;
    if (!thinnable) return std::nullopt;
    const QRect area = axis->axisRect()->rect();
    return Layout{axis->range().lower, axis->range().upper, area.left(), area.width(), axis->rangeReversed(), device};
}

bool RowOrderCurve::front_is(const Layout& layout) const {
    auto& kept = cache_.kept;
    if (kept[0].layout == layout) return true;
    std::swap(kept[0], kept[1]);
    return kept[0].layout == layout;
}

namespace {

// Points a piece of the thinning takes at most: a long curve is thinned in
// pieces on the pool side by side, and a short one in one.
constexpr std::size_t PIECE_POINTS = std::size_t(1) << 18;

// What the pool needs to thin one piece of a curve: its numbers, shared, the
// layout in plain numbers and the positions of the piece.
struct ThinningInput {
    std::shared_ptr<const std::vector<double>> keys;
    GrowingVector<double> values;
    KeyPixels pixels;
    DevicePixels device;
    std::size_t begin = 0, end = 0;
};

std::vector<std::size_t> thin(const ThinningInput& in) {
    return reduce_piece_to_pixel_columns(*in.keys, in.values, in.pixels, in.device, in.begin, in.end);
}

// The device pixels of the painter per plot pixel, where they decide which
// pixels an antialiased line covers: a screen of two device pixels per point
// strokes the line through columns half as wide. A line without antialiasing
// has its ends rounded to whole plot pixels before the device scales them, a
// picture drawn at its own scale keeps the columns of its plot pixels, and a
// vector picture has no device pixels: all of those in the plot's own columns.
DevicePixels device_of(const QCPPainter* painter) {
    const bool in_device_pixels =
        painter && painter->antialiasing() && !painter->modes().testFlag(QCPPainter::pmVectorized);
    return in_device_pixels ? DevicePixels{device_pen_scale(painter), 0} : DevicePixels{};
}

} // namespace

std::vector<DrawingWork> RowOrderCurve::thinning(const Layout& layout) const {
    const std::size_t n = data_->keys->size();
    const std::size_t count = std::max<std::size_t>(1, (n + PIECE_POINTS - 1) / PIECE_POINTS);
    const KeyPixels pixels{layout.lower, layout.upper, double(layout.left), double(layout.width), layout.reversed};
    auto bound = [&](std::size_t k) { return n / count * k + std::min(k, n % count); };
    // The pieces' installs run in their order; the last one joins them.
    auto pieces = std::make_shared<std::vector<std::vector<std::size_t>>>(count);
    std::vector<DrawingWork> work;
    for (std::size_t k = 0; k < count; ++k) {
        const bool last = k + 1 == count;
        work.push_back(drawing_work(ThinningInput{data_->keys, data_->values, pixels, layout.device, bound(k), bound(k + 1)},
                                    &thin, [this, layout, pixels, pieces, k, last](std::vector<std::size_t> kept) {
                                        (*pieces)[k] = std::move(kept);
                                        if (!last) return;
                                        keep_points(layout, join_pixel_column_pieces(*data_->keys, data_->values,
                                                                                     pixels, layout.device, *pieces));
                                    }));
    }
    return work;
}

template <typename Use>
auto RowOrderCurve::with_kept_points(DevicePixels device, Use use) {
    const std::optional<Layout> now = layout(device);
    if (!now) return use();
    if (!front_is(*now))
        run_with_shown_curves(*this, thinning(*now), [device](const RowOrderCurve& curve) {
            const std::optional<Layout> shown = curve.layout(device);
            if (!shown || curve.front_is(*shown)) return std::vector<DrawingWork>{};
            return curve.thinning(*shown);
        });
    // The plot reads the kept points in place of all of them, then gets all back.
    QSharedPointer<QCPCurveDataContainer>& kept = cache_.kept[0].points;
    std::swap(mDataContainer, kept);
    struct Restore {
        QSharedPointer<QCPCurveDataContainer>& a;
        QSharedPointer<QCPCurveDataContainer>& b;
        ~Restore() { std::swap(a, b); }
    } restore{mDataContainer, kept};
    return use();
}

void RowOrderCurve::drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const {
    draw_with_dense_dashes(*painter, lines, [&](const QVector<QPointF>& drawn) {
        const QPen& pen = painter->pen();
        const bool stroked = pen.style() != Qt::NoPen && pen.color().alpha() != 0;
        if (!stroked) return;
        applyDefaultAntialiasingHint(painter);
        // Only the plot's line-by-line stroke is reproduced off the painter.
        const bool line_by_line = mParentPlot->plottingHints().testFlag(QCP::phFastPolylines);
        if (!line_by_line || !stroke_in_strips(*painter, drawn, clipRect().translated(0, -1)))
            QCPCurve::drawCurveLine(painter, drawn);
    });
}

void RowOrderCurve::draw(QCPPainter* painter) {
    painted_on_ = device_of(painter);
    with_kept_points(painted_on_, [&] {
        const bool key_log = is_logarithmic(keyAxis()), value_log = is_logarithmic(valueAxis());
        if (!key_log && !value_log) return DeviceScaled<QCPCurve>::draw(painter);
        // The plot draws a copy with gaps where a logarithmic axis has no place.
        QVector<QCPCurveData> points(mDataContainer->constBegin(), mDataContainer->constEnd());
        gap_what_log_axes_cannot_place(points, 0, key_log, value_log);
        QSharedPointer<QCPCurveDataContainer> gapped(new QCPCurveDataContainer);
        gapped->set(points, true);
        std::swap(mDataContainer, gapped);
        DeviceScaled<QCPCurve>::draw(painter);
        std::swap(mDataContainer, gapped);
    });
}

double RowOrderCurve::selectTest(const QPointF& pos, bool onlySelectable, QVariant* details) const {
    // The distance to the line as drawn; a walk over every point would cost a
    // wheel step or a press tens of milliseconds. The plot's answer is about
    // the kept points, so a point it names is put back in the curve's own rows.
    auto* self = const_cast<RowOrderCurve*>(this);
    return self->with_kept_points(painted_on_, [&] {
        const double distance = QCPCurve::selectTest(pos, onlySelectable, details);
        if (details && details->canConvert<QCPDataSelection>()) {
            QCPDataSelection in_rows;
            for (const QCPDataRange& range : details->value<QCPDataSelection>().dataRanges())
                for (int k = range.begin(); k < range.end(); ++k) {
                    const int row = int(mDataContainer->at(k)->t);
                    in_rows.addDataRange(QCPDataRange(row, row + 1), false);
                }
            in_rows.simplify();
            details->setValue(in_rows);
        }
        return distance;
    });
}

} // namespace veltaro::ui
