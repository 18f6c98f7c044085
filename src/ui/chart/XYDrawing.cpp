#include "ui/chart/XYDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/chart/CurveColours.h"
#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

namespace {

constexpr double XY_WIDTH = 1.2;
// Enough steps that neighbouring colours are hard to tell apart.
constexpr int COLOUR_STEPS = 32;

QCPCurve* add_path(ChartPlot& plot, const QColor& colour) {
    auto* path = new DeviceScaled<QCPCurve>(plot.xAxis, plot.yAxis);
    path->setScatterStyle(QCPScatterStyle::ssNone);
    path->setPen(QPen(colour, XY_WIDTH));
    return path;
}

} // namespace

void draw_xy(ChartPlot& plot, const XYPlan& plan, const QString& title) {
    plot.clear_area(0.3);
    // The colour scale of an earlier drawing goes with it.
    QCPLayoutGrid* layout = plot.plotLayout();
    if (layout->hasElement(1, 1)) {
        layout->remove(layout->element(1, 1));
        layout->simplify();
    }
    plot.set_labels({title, QString::fromStdString(plan.view.x), QString::fromStdString(plan.view.y)});
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) axis->setTickLabels(true);
    const std::size_t n = plan.x.size();
    const bool coloured = plan.view.colour && plan.colour_range;
    if (!coloured) {
        QVector<QCPCurveData> points(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i) points[qsizetype(i)] = QCPCurveData(double(i), plan.x[i], plan.y[i]);
        add_path(plot, QColor(QString::fromStdString(std::string(curve_colour(0)))))->data()->set(points, true);
    } else {
        // One path per colour step; a stretch from row i to row i+1 belongs to
        // the step of row i's value, and each path breaks where it has no stretch.
        QCPColorGradient gradient(QCPColorGradient::gpJet);
        const XLimits range = *plan.colour_range;
        const double span = range.right > range.left ? range.right - range.left : 1.0;
        std::vector<QVector<QCPCurveData>> steps(COLOUR_STEPS);
        auto step_of = [&](double c) {
            return std::clamp(int((c - range.left) / span * COLOUR_STEPS), 0, COLOUR_STEPS - 1);
        };
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (!std::isfinite(plan.colour[i])) continue;
            QVector<QCPCurveData>& step = steps[std::size_t(step_of(plan.colour[i]))];
            const double t = double(step.size());
            step.append(QCPCurveData(t, plan.x[i], plan.y[i]));
            step.append(QCPCurveData(t + 1, plan.x[i + 1], plan.y[i + 1]));
            step.append(QCPCurveData(t + 2, NAN, NAN));
        }
        for (int s = 0; s < COLOUR_STEPS; ++s) {
            if (steps[std::size_t(s)].isEmpty()) continue;
            const QColor colour = gradient.color((s + 0.5) / COLOUR_STEPS, QCPRange(0, 1));
            add_path(plot, colour)->data()->set(steps[std::size_t(s)], true);
        }
        auto* scale = new QCPColorScale(&plot);
        scale->setType(QCPAxis::atRight);
        scale->setGradient(gradient);
        scale->setDataRange(QCPRange(range.left, range.right));
        scale->setLabel(QString::fromStdString(*plan.view.colour));
        plot.plotLayout()->addElement(1, 1, scale);
    }
    if (plan.x_range) plot.xAxis->setRange(plan.x_range->left, plan.x_range->right);
    if (plan.y_range) plot.yAxis->setRange(plan.y_range->left, plan.y_range->right);
}

std::size_t points_in_range(const QCPAbstractPlottable& curve, const QCPRange& keys) {
    std::size_t count = 0;
    auto tally = [&](double key, double value) {
        if (keys.contains(key) && std::isfinite(value)) ++count;
    };
    if (auto* graph = qobject_cast<const QCPGraph*>(&curve))
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) tally(it->key, it->value);
    else if (auto* path = qobject_cast<const QCPCurve*>(&curve))
        for (auto it = path->data()->constBegin(); it != path->data()->constEnd(); ++it) tally(it->key, it->value);
    return count;
}

} // namespace veltaro::ui
