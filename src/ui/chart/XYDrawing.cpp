#include "ui/chart/XYDrawing.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <span>
#include <tuple>

#include "core/chart/CurveColours.h"
#include "core/chart/TrackRaster.h"
#include "ui/chart/ColourTrack.h"
#include "ui/chart/CurveData.h"
#include "ui/chart/DrawingPool.h"
#include "ui/chart/PlottedPoints.h"
#include "ui/chart/RowOrderCurve.h"

namespace veltaro::ui {

namespace {

constexpr double XY_WIDTH = 1.2;
// Enough steps that neighbouring colours cannot be told apart; one below
// NO_COLOUR_STEP.
constexpr int COLOUR_STEPS = 250;
static_assert(COLOUR_STEPS <= NO_COLOUR_STEP);

// Rows [first, last] of the plan, joined in their order.
struct Run {
    std::size_t first = 0, last = 0;
};

// Below this many rows a path is built on the calling thread.
constexpr std::size_t PARALLEL_PATH_ROWS = 50'000;

// A path's points as its curve keeps them: plain values, built on any thread.
struct PathPoints {
    std::vector<double> keys, values;
    QVector<QCPCurveData> points;
};

void put(PathPoints& path, std::size_t at, double key, double value) {
    path.keys[at] = key;
    path.values[at] = value;
    // Field by field: QCustomPlot's constructor is a call into its library per point.
    QCPCurveData& point = path.points[qsizetype(at)];
    point.t = double(at);
    point.key = key;
    point.value = value;
}

// The path through `runs` of the plan's points, broken (a NaN point) between
// runs, written on `pool`'s threads or (null) on the calling one.
PathPoints path_through(const XYPlan& plan, std::span<const Run> runs, WorkerPool* pool) {
    std::size_t size = 0;
    for (const Run& run : runs) size += run.last - run.first + 2;
    size -= runs.empty() ? 0 : 1;
    PathPoints path;
    path.keys.resize(size);
    path.values.resize(size);
    path.points.resize(qsizetype(size));
    std::size_t at = 0;
    for (const Run& run : runs) {
        if (at > 0) put(path, at++, NAN, NAN);
        auto write = [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) put(path, at + k, plan.x[run.first + k], plan.y[run.first + k]);
        };
        // One long run (a view in one colour) is written on several threads.
        if (pool) run_ranges(*pool, run.last - run.first + 1, PARALLEL_PATH_ROWS, write);
        else write(0, run.last - run.first + 1);
        at += run.last - run.first + 1;
    }
    assert(at == size);
    return path;
}

// A row-order curve over `path` in `colour`; the plot owns it.
void add_path(ChartPlot& plot, const QColor& colour, PathPoints path) {
    auto data = std::make_shared<CurveData>();
    data->path_points.reset(new QCPCurveDataContainer);
    data->path_points->set(path.points, true);
    data->keys = std::make_shared<const std::vector<double>>(std::move(path.keys));
    data->values = GrowingVector<double>(std::move(path.values));
    auto* curve = new RowOrderCurve(plot.xAxis, plot.yAxis, std::move(data));
    curve->setScatterStyle(QCPScatterStyle::ssNone);
    curve->setPen(QPen(colour, XY_WIDTH));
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
        const Run all{0, n == 0 ? 0 : n - 1};
        add_path(plot, QColor(QString::fromStdString(std::string(curve_colour(0)))),
                 path_through(plan, n == 0 ? std::span<const Run>() : std::span(&all, 1), &drawing_pool()));
    } else {
        // The stretch from row i to row i + 1 takes the colour step of row i's
        // value; the track paints them all as one image of the plot area.
        QCPColorGradient gradient(QCPColorGradient::gpJet);
        const XLimits range = *plan.colour_range;
        const double span = range.right > range.left ? range.right - range.left : 1.0;
        std::vector<std::uint8_t> step(n);
        run_ranges(drawing_pool(), n, PARALLEL_PATH_ROWS, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const double c = plan.colour[i];
                step[i] = std::isfinite(c)
                              ? std::uint8_t(std::clamp(int((c - range.left) / span * COLOUR_STEPS), 0, COLOUR_STEPS - 1))
                              : NO_COLOUR_STEP;
            }
        });
        std::vector<QRgb> palette(COLOUR_STEPS);
        for (int s = 0; s < COLOUR_STEPS; ++s) palette[std::size_t(s)] = gradient.color((s + 0.5) / COLOUR_STEPS, QCPRange(0, 1));
        new ColourTrack(plot.xAxis, plot.yAxis, plan, std::move(step), std::move(palette), XY_WIDTH);
        auto* scale = new QCPColorScale(&plot);
        scale->setType(QCPAxis::atRight);
        scale->setGradient(gradient);
        scale->setDataRange(QCPRange(range.left, range.right));
        scale->setLabel(QString::fromStdString(*plan.view.colour));
        plot.plotLayout()->addElement(1, 1, scale);
    }
    fit_xy_ranges(plot, plan);
}

void fit_xy_ranges(ChartPlot& plot, const XYPlan& plan) {
    if (!plan.x_range || !plan.y_range) return;
    XLimits x = *plan.x_range, y = *plan.y_range;
    if (plan.view.equal_scales) {
        const QRect area = plot.axisRect()->rect();
        std::tie(x, y) = equal_scale_ranges(x, y, area.width(), area.height());
    }
    plot.xAxis->setRange(x.left, x.right);
    plot.yAxis->setRange(y.left, y.right);
}

std::size_t points_in_range(const QCPAbstractPlottable& curve, const QCPRange& keys) {
    std::size_t count = 0;
    auto tally = [&](double key, double value) {
        if (keys.contains(key) && std::isfinite(value)) ++count;
    };
    const PlottedPoints points(curve);
    for (std::size_t i = 0; i < points.size(); ++i) tally(points.key(i), points.value(i));
    return count;
}

} // namespace veltaro::ui
