#pragma once
// A curve that joins its points in row order (a time line that restarts, a
// clock reset, an XY track) drawn from shared CurveData. QCustomPlot strokes
// every point of a curve, and Qt's raster engine takes about a second for a
// million; this curve hands the plot, for each layout of its key axis, only
// what the pixel columns need (reduce_to_pixel_columns), worked out once and
// kept for the last two layouts, as CurveGraph keeps its sampled line. The
// plot draws the kept points with its own code, and finds the line under the
// pointer on them; everything else (ranges, the legend's placement, the data
// a caller reads) sees every point.
#include <QSharedPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcustomplot.h>

#include "core/chart/PixelColumnReduction.h"
#include "ui/chart/CurveCaches.h"
#include "ui/chart/CurveData.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/DrawingPool.h"

namespace veltaro::ui {

class RowOrderCurve : public DeviceScaled<QCPCurve> {
public:
    // What the kept points depend on: the key axis's range, pixels and
    // direction, and where the painter's device puts those pixels.
    struct Layout {
        double lower = 0, upper = 0;
        int left = 0, width = 0;
        bool reversed = false;
        DevicePixels device;
        bool operator==(const Layout&) const = default;
    };
    struct Kept {
        std::optional<Layout> layout;
        QSharedPointer<QCPCurveDataContainer> points;
    };
    // The points of the last two layouts, the newer first, and the value ranges.
    struct Cache {
        std::array<Kept, 2> kept;
        ValueRanges value_range;
    };

    // `data` holds path points and their keys; the curve shares them and keeps
    // `data` alive. `cache` is what a curve over the same data worked out before.
    RowOrderCurve(QCPAxis* key_axis, QCPAxis* value_axis, std::shared_ptr<const CurveData> data, Cache cache = {});

    const CurveData& curve_data() const { return *data_; }
    // The cache, for the curve that draws the same data next; this one starts afresh.
    Cache take_cache() { return std::exchange(cache_, Cache{}); }

    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;
    // The plot asks it of every curve at each press and wheel step over it.
    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;

protected:
    void draw(QCPPainter* painter) override;
    // A dense dashed line draws its dashes along X (DenseDashes.h); the kept
    // points of many recordings are stroked side by side (StripStroke.h).
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override;

private:
    // The layout of the key axis now on `device`; none when its points cannot
    // be thinned (a logarithmic axis or one without a size).
    std::optional<Layout> layout(DevicePixels device) const;
    // Whether the newer kept points are the ones for `layout`, after making
    // the older ones the newer when those are.
    bool front_is(const Layout& layout) const;
    // Makes the points at positions `kept` the newer kept ones, those of `layout`.
    void keep_points(const Layout& layout, const std::vector<std::size_t>& kept) const;
    // The work of making `layout`'s points the newer kept ones: a long curve
    // in pieces that the pool thins side by side.
    std::vector<DrawingWork> thinning(const Layout& layout) const;
    // Runs `use` with the plot's data of this curve being the kept points of
    // the layout now on `device` (worked out first when they are not kept,
    // side by side with the other shown curves'), all points again
    // afterwards; with all points when there is no such layout.
    template <typename Use>
    auto with_kept_points(DevicePixels device, Use use);

    std::shared_ptr<const CurveData> data_;
    // The device of the last paint: a hit test finds the line as it was drawn there.
    DevicePixels painted_on_;
    // Filled while the plot paints or fits its axes (see CurveCaches.h).
    mutable Cache cache_;
};

} // namespace veltaro::ui
