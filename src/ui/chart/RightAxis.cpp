#include "ui/chart/RightAxis.h"

#include <algorithm>
#include <qcustomplot.h>

#include "core/chart/AxisLimits.h"
#include "core/chart/ChartFrame.h"
#include "ui/chart/CurveSet.h"

namespace veltaro::ui {

namespace {

// The extent of the values of the axis's curves; only the shown ones when
// asked, only those above zero on a logarithmic axis.
std::optional<QCPRange> curve_extent(QCPAxis* axis, bool only_visible) {
    std::optional<QCPRange> extent;
    const bool logarithmic = axis->scaleType() == QCPAxis::stLogarithmic;
    for (QCPAbstractPlottable* curve : axis->plottables()) {
        if (only_visible && !curve->visible()) continue;
        bool found = false;
        QCPRange r = curve->getValueRange(found, logarithmic ? QCP::sdPositive : QCP::sdBoth);
        if (!found) continue;
        if (!extent) extent = r;
        else extent->expand(r);
    }
    return extent;
}

// With two value axes the reader must tell which curve belongs to which: an
// axis that holds exactly one curve writes its title and numbers in that
// curve's colour. With one axis, or several curves on it, they stay black.
void colour_like_its_curve(QCPAxis* axis, bool two_axes) {
    const QList<QCPAbstractPlottable*> curves = axis->plottables();
    const bool one_curve = two_axes && curves.size() == 1;
    const QColor colour = one_curve ? curves.front()->pen().color() : QColor(Qt::black);
    axis->setLabelColor(colour);
    axis->setTickLabelColor(colour);
}

} // namespace

void place_curves_on_axes(QCustomPlot& plot, const CurveSet& curves, const PanePlan& pane) {
    bool in_use = false;
    for (const DrawnCurve& c : curves) {
        auto planned = std::find_if(pane.curves.begin(), pane.curves.end(),
                                    [&](const PaneCurve& p) { return p.channel == c.name; });
        const bool on_right = planned != pane.curves.end() && planned->side == AxisSide::Right;
        c.plottable->setValueAxis(on_right ? plot.yAxis2 : plot.yAxis);
        in_use = in_use || on_right;
    }
    plot.yAxis2->setVisible(in_use);
    plot.yAxis2->setTickLabels(in_use);
    plot.yAxis2->grid()->setVisible(false);
    plot.yAxis2->setLabel(QString::fromStdString(pane.right_title));
    for (QCPAxis* axis : {plot.yAxis, plot.yAxis2}) colour_like_its_curve(axis, in_use);
    // The box zoom and the pan move both value axes alike.
    QCPAxisRect* area = plot.axisRect();
    area->setRangeZoomAxes({plot.xAxis}, in_use ? QList<QCPAxis*>{plot.yAxis, plot.yAxis2} : QList<QCPAxis*>{plot.yAxis});
    area->setRangeDragAxes({plot.xAxis}, in_use ? QList<QCPAxis*>{plot.yAxis, plot.yAxis2} : QList<QCPAxis*>{plot.yAxis});
    if (in_use) fit_value_axes(plot);
}

// Hidden curves count too, since an axis lists its plottables whether they are shown or not.
bool right_axis_in_use(const QCustomPlot& plot) { return plot.yAxis2->visible() && !plot.yAxis2->plottables().isEmpty(); }

void fit_value_axis(QCPAxis* axis) {
    std::optional<QCPRange> extent = curve_extent(axis, true);
    if (!extent) extent = curve_extent(axis, false);
    if (!extent) return;
    const XLimits fitted{extent->lower, extent->upper};
    const XLimits padded =
        axis->scaleType() == QCPAxis::stLogarithmic ? padded_log_range(fitted) : padded_value_range(fitted);
    axis->setRange(padded.left, padded.right);
}

void fit_value_axes(QCustomPlot& plot) {
    fit_value_axis(plot.yAxis);
    fit_value_axis(plot.yAxis2);
}

ValueMap right_axis_in_left_units(const QCustomPlot& plot) {
    const QCPRange left = plot.yAxis->range(), right = plot.yAxis2->range();
    // With right 0 to 50 and left 100 to 200 the factor is 100 / 50 = 2, so 25 on the right lies
    // level with 150 on the left. A right range of size 0 is divided by 1 instead.
    return {right.lower, left.lower, left.size() / (right.size() == 0 ? 1.0 : right.size())};
}

QCPAxis* value_axis_of(const CurveSet& curves, const std::string& name, QCustomPlot& plot) {
    const DrawnCurve* curve = curves.find(name);
    // A name without a curve gives the left axis.
    return curve && curve->plottable->valueAxis() == plot.yAxis2 ? plot.yAxis2 : plot.yAxis;
}

} // namespace veltaro::ui
