#pragma once
// The XY view's track coloured by a column: one plottable that paints the
// stretches of the track as an image of the plot area, worked out on the
// drawing pool (raster_track) for each layout of both axes and kept for the
// last one. Where stretches cross, the later row lies on top. Stroking every
// stretch with the paint engine would take it a second at a million rows.
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

#include <qcustomplot.h>

#include "core/chart/XYPlan.h"

namespace veltaro::ui {

class ColourTrack : public QCPAbstractPlottable {
public:
    // The track of `plan`'s X and Y (copied), stretch i in `palette[step[i]]`
    // (`step` as long as the plan's rows; NO_COLOUR_STEP draws nothing),
    // `pen` logical pixels wide. The plot owns the track.
    ColourTrack(QCPAxis* key_axis, QCPAxis* value_axis, const XYPlan& plan, std::vector<std::uint8_t> step,
                std::vector<QRgb> palette, double pen);

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    // What the image depends on: both axes' ranges, the plot area, the
    // device's pixels per logical one and the pixel format the device takes
    // without converting.
    struct Layout {
        double x_lower, x_upper, y_lower, y_upper;
        QRect area;
        double scale;
        QImage::Format format;
        bool operator==(const Layout&) const = default;
    };
    QImage paint_image(const Layout& layout) const;

    std::vector<double> x_, y_;
    std::vector<std::uint8_t> step_;
    std::vector<QRgb> palette_;
    double pen_;
    std::optional<XLimits> x_extent_, y_extent_;
    std::optional<Layout> kept_layout_;
    QImage kept_image_;
};

} // namespace veltaro::ui
