#include "ui/chart/RowOrderCurve.h"

#include <cassert>
#include <utility>

#include "core/chart/PixelColumnReduction.h"
#include "ui/chart/DrawingPool.h"

namespace veltaro::ui {

RowOrderCurve::RowOrderCurve(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data)
    : DeviceScaled<QCPCurve>(key_axis, value_axis), data_(std::move(data)) {
    assert(data_ && data_->path_points && data_->keys && "a row-order curve draws path points over their keys");
    assert(data_->keys->size() == data_->values.size());
    setData(data_->path_points);
}

std::optional<RowOrderCurve::Layout> RowOrderCurve::layout() const {
    const QCPAxis* axis = keyAxis();
    const bool thinnable = axis && axis->scaleType() == QCPAxis::stLinear && axis->range().size() != 0 &&
                           axis->orientation() == Qt::Horizontal;
    if (!thinnable) return std::nullopt;
    const QRect area = axis->axisRect()->rect();
    return Layout{axis->range().lower, axis->range().upper, area.left(), area.width(), axis->rangeReversed()};
}

bool RowOrderCurve::front_is(const Layout& layout) const {
    if (kept_[0].layout == layout) return true;
    std::swap(kept_[0], kept_[1]);
    return kept_[0].layout == layout;
}

std::function<void()> RowOrderCurve::thinning(const Layout& layout) const {
    return [this, layout] {
        const std::vector<double>& keys = *data_->keys;
        const std::vector<double>& values = data_->values;
        const KeyPixels pixels{layout.lower, layout.upper, double(layout.left), double(layout.width), layout.reversed};
        const std::vector<std::size_t> kept = reduce_to_pixel_columns(keys, values, pixels);
        QVector<QCPCurveData> points(qsizetype(kept.size()));
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const std::size_t i = kept[k];
            points[qsizetype(k)] = QCPCurveData(double(i), keys[i], values[i]);
        }
        Kept& front = kept_[0];
        front.points.reset(new QCPCurveDataContainer);
        front.points->set(points, true);
        front.layout = layout;
    };
}

void RowOrderCurve::draw(QCPPainter* painter) {
    const std::optional<Layout> now = layout();
    if (!now) return DeviceScaled<QCPCurve>::draw(painter);
    if (!front_is(*now))
        run_with_shown_curves(*this, thinning(*now), [](const RowOrderCurve& curve) {
            const std::optional<Layout> shown = curve.layout();
            return shown && !curve.front_is(*shown) ? curve.thinning(*shown) : std::function<void()>();
        });
    // The plot draws the kept points in place of all of them, then gets all back.
    std::swap(mDataContainer, kept_[0].points);
    DeviceScaled<QCPCurve>::draw(painter);
    std::swap(mDataContainer, kept_[0].points);
}

} // namespace veltaro::ui
