#pragma once
// A legend entry of one curve: a wider line sample than the curve's own pen,
// and faded (opacity 0.25) while its curve is hidden. It is as tall as its
// font's full height, so underscores and descenders are not cut off.
#include <qcustomplot.h>

namespace veltaro::ui {

class CurveLegendItem : public QCPPlottableLegendItem {
public:
    CurveLegendItem(QCPLegend* legend, QCPAbstractPlottable* curve);
    void set_faded(bool faded) { alpha_ = faded ? 0.25 : 1.0; }
    double alpha() const { return alpha_; }
    QCPAbstractPlottable* curve() const { return mPlottable; }

    QSize minimumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    double alpha_ = 1.0;
};

} // namespace veltaro::ui
