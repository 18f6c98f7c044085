#pragma once
// A legend entry of one curve: a wider line sample than the curve's own pen,
// and faded (opacity 0.25) while its curve is hidden.
#include <qcustomplot.h>

namespace veltaro::ui {

class CurveLegendItem : public QCPPlottableLegendItem {
public:
    CurveLegendItem(QCPLegend* legend, QCPAbstractPlottable* curve);
    void set_faded(bool faded) { alpha_ = faded ? 0.25 : 1.0; }
    double alpha() const { return alpha_; }
    QCPAbstractPlottable* curve() const { return mPlottable; }

protected:
    void draw(QCPPainter* painter) override;

private:
    double alpha_ = 1.0;
};

} // namespace veltaro::ui
