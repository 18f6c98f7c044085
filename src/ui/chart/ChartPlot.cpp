#include "ui/chart/ChartPlot.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/chart/ChartFrame.h"
#include "ui/chart/CommonPartTicker.h"
#include "ui/chart/CurveGraph.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/DayNumberTicker.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/DrawingPool.h"
#include "ui/chart/LegendPlacer.h"
#include "ui/chart/RowOrderCurve.h"
#include "ui/OffThreadRelease.h"

namespace veltaro::ui {

namespace {

constexpr double CURVE_WIDTH = 1.2;

// The figure is 10 x 7 inches; at 150 dpi that is 1500 x 1050 pixels.
constexpr double PNG_SCALE = 1.5;
constexpr int TIGHT_PAD = 15; // 0.1 inch at 150 dpi

} // namespace

// The picture cut to what is drawn on it, with a small margin.
QImage tight_picture(const QImage& image, QRgb background) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) == (background & 0xffffff)) continue;
            left = std::min(left, x); right = std::max(right, x);
            top = std::min(top, y); bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return image;
    QRect box = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-TIGHT_PAD, -TIGHT_PAD, TIGHT_PAD, TIGHT_PAD);
    return image.copy(box.intersected(image.rect()));
}

ChartPlot::ChartPlot(QWidget* parent) : QCustomPlot(parent) {
    // Its threads start now, not in the first paint of a file opened over another.
    drawing_pool();
    // 10 x 7 inches at 100 dpi is the chart's natural size; it grows with the frame.
    setMinimumSize(MINIMUM_SIZE);
    setAutoAddPlottableToLegend(false);
    plotLayout()->insertRow(0);
    title_ = new QCPTextElement(this, QString(), QFont(font().family(), 11, QFont::Bold));
    plotLayout()->addElement(0, 0, title_);
    // Slanted up by 30 degrees and ending at their tick, so that each label
    // points at the tick it belongs to (a label that starts there looks shifted).
    xAxis->setTickLabelRotation(-30);
    setNoAntialiasingOnDrag(true);
    // Curves are wider than one pixel: stroked as one polyline, a dense curve of
    // a million rows takes Qt's raster engine over a second; line by line it
    // takes milliseconds, at the price of plainer joins.
    setPlottingHint(QCP::phFastPolylines, true);
    legend_placer_ = new LegendPlacer(this);
    for (QCPAxis* axis : {yAxis, yAxis2}) axis->setTicker(QSharedPointer<NumberTicker>(new NumberTicker()));
    use_date_axis(false);
    add_common_labels();
    addLayer("cursors", layer("main"), limAbove);
    // The readout's box says a value: nothing may lie over it, the legend included.
    addLayer("readout", layer("legend"), limAbove);
    cursor_layer_ = layer("cursors");
    readout_layer_ = layer("readout");
    for (QCPLayer* own : {cursor_layer_, readout_layer_}) own->setMode(QCPLayer::lmBuffered);
    // The tickers learn the common part while the axes lay out their ticks,
    // before anything is drawn: the labels are drawn with their text at once.
    connect(this, &QCustomPlot::afterLayout, this, [this] { update_common_labels(); });
    connect(this, &QCustomPlot::afterReplot, this, [this] { drawn_area_ = axisRect()->outerRect(); });
}

namespace {

// How far below the bottom axis its slanted tick labels reach, measured as
// QCustomPlot lays them out (ticks, padding, the labels' turned bounds), plus
// the padding before the axis title: the row the title is written in.
int title_row_offset(const QCPAxis* axis) {
    int tallest = 0;
    const QFontMetrics metrics(axis->tickLabelFont());
    QTransform turn;
    turn.rotate(axis->tickLabelRotation());
    for (const QString& text : axis->tickVectorLabels())
        tallest = std::max(tallest, turn.mapRect(metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, text)).height());
    const int ticks = std::max(0, std::max(axis->tickLengthOut(), axis->subTickLengthOut()));
    return axis->offset() + ticks + axis->tickLabelPadding() + tallest + axis->labelPadding();
}

} // namespace

void ChartPlot::update_common_labels() {
    for (auto [axis, label] : {std::pair(xAxis, x_common_label_), std::pair(yAxis, y_common_label_),
                               std::pair(yAxis2, y2_common_label_)}) {
        auto ticker = axis->ticker().dynamicCast<CommonPartTicker>();
        const bool shows_labels = axis->visible() && axis->tickLabels();
        label->setText(ticker && shows_labels ? ticker->common_text() : QString());
    }
    // The X part goes into the title's row at the right end, under the slanted
    // labels however far the last of them reaches down, so the two never run
    // into each other.
    x_common_label_->setPadding(QMargins(0, title_row_offset(xAxis), 0, 0));
}

void ChartPlot::repaint_layer(QCPLayer* layer) {
    assert(layer == cursor_layer_ || layer == readout_layer_);
    const bool rest_as_drawn = axisRect()->outerRect() == drawn_area_ && !hasInvalidatedPaintBuffers() && !mReplotQueued;
    if (rest_as_drawn) layer->replot();
    else replot(QCustomPlot::rpQueuedReplot);
}

void ChartPlot::add_common_labels() {
    // The X part under the right end of the axis, below its slanted labels
    // (placed with each layout); the parts of the value axes over their tops.
    x_common_label_ = new QCPItemText(this);
    x_common_label_->position->setType(QCPItemPosition::ptAxisRectRatio);
    x_common_label_->position->setCoords(1.0, 1.0);
    x_common_label_->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
    y_common_label_ = new QCPItemText(this);
    y_common_label_->position->setType(QCPItemPosition::ptAxisRectRatio);
    y_common_label_->position->setCoords(0.0, 0.0);
    y_common_label_->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    y_common_label_->setPadding(QMargins(0, 0, 0, 2));
    y2_common_label_ = new QCPItemText(this);
    y2_common_label_->position->setType(QCPItemPosition::ptAxisRectRatio);
    y2_common_label_->position->setCoords(1.0, 0.0);
    y2_common_label_->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
    y2_common_label_->setPadding(QMargins(0, 0, 0, 2));
    for (QCPItemText* label : {x_common_label_, y_common_label_, y2_common_label_}) {
        label->setClipToAxisRect(false);
        label->setSelectable(false);
    }
}

QString ChartPlot::title_text() const { return title_->text(); }

void ChartPlot::clear_area(double grid_alpha) {
    clearPlottables();
    run_plottables_.clear();
    for (int i = itemCount() - 1; i >= 0; --i)
        if (item(i)->layer() != readout_layer_) removeItem(i);
    add_common_labels();
    legend->clearItems();
    legend->setVisible(false);
    // The right-hand value axis shows only while curves are drawn against it;
    // without it the left axis is written in black again.
    yAxis2->setVisible(false);
    yAxis->setLabelColor(Qt::black);
    yAxis->setTickLabelColor(Qt::black);
    QColor grid(0, 0, 0, int(255 * grid_alpha));
    for (QCPAxis* axis : {xAxis, yAxis}) {
        QPen pen(grid, 0, Qt::DotLine);
        pen.setCosmetic(true);
        axis->grid()->setPen(pen);
        axis->grid()->setVisible(true);
    }
}

void ChartPlot::set_labels(const ChartLabels& labels) {
    title_->setText(labels.title);
    // The lower panes of a stack have no title and give its row to their curves.
    title_->setVisible(!labels.title.isEmpty());
    xAxis->setLabel(labels.x);
    yAxis->setLabel(labels.y);
}

void ChartPlot::use_date_axis(bool date_axis) {
    if (date_axis) xAxis->setTicker(QSharedPointer<DayNumberTicker>(new DayNumberTicker()));
    else xAxis->setTicker(QSharedPointer<NumberTicker>(new NumberTicker()));
}

void ChartPlot::show_empty(const ChartLabels& labels) {
    clear_area(0.25);
    release_curves();
    use_date_axis(false);
    set_labels(labels);
    // Without data the axes show no numbers: those of data that is gone would
    // mislead, and there are no others.
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTickLabels(false);
        axis->setRange(0, 1);
    }
    replot(QCustomPlot::rpQueuedReplot);
}

void ChartPlot::release_curves() {
    release_off_thread(curve_cache_.take_all());
}

namespace {

Qt::PenStyle pen_style(LineDash dash) {
    switch (dash) {
    case LineDash::Solid: return Qt::SolidLine;
    case LineDash::Dash: return Qt::DashLine;
    case LineDash::Dot: return Qt::DotLine;
    case LineDash::DashDot: return Qt::DashDotLine;
    case LineDash::DashDotDot: return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

} // namespace

ChartPlot::Drawn ChartPlot::draw(const ActiveView& view, const ChartPlan& plan, const PanePlan& pane,
                                 const ChartLabels& labels, const std::map<std::string, bool>& previous,
                                 const std::optional<QCPRange>& kept_x, std::span<const RunDrawing> runs) {
    assert(plan.outcome == RedrawOutcome::Curves && view.source);
    // A run's curve drawn again over the same data starts with what its last
    // plottable worked out of it, as the current file's do. The old plottables
    // still hold their data, so no data read for this drawing shares an address with it.
    std::map<const CurveData*, CurveGraph::Cache> run_graph_caches;
    std::map<const CurveData*, RowOrderCurve::Cache> run_path_caches;
    for (QCPAbstractPlottable* gone : run_plottables_) {
        if (auto* graph = dynamic_cast<CurveGraph*>(gone)) run_graph_caches[&graph->curve_data()] = graph->take_cache();
        if (auto* path = dynamic_cast<RowOrderCurve*>(gone)) run_path_caches[&path->curve_data()] = path->take_cache();
        removePlottable(gone);
    }
    run_plottables_.clear();
    // A curve drawn again over the same data starts with what its last
    // plottable worked out of it. The caches go by the data's address, so
    // they are taken only while that data outlives the reading of the new.
    std::map<const CurveData*, CurveGraph::Cache> graph_caches;
    std::map<const CurveData*, RowOrderCurve::Cache> path_caches;
    const bool same_data = curve_cache_.keeps_curves_for(plan);
    if (same_data) {
        graph_caches = take_curve_caches<CurveGraph>(*this);
        path_caches = take_curve_caches<RowOrderCurve>(*this);
    }
    clear_area(0.3);
    if (!same_data) release_curves();
    Drawn out;
    ChartPlan own = plan;
    own.drawn = pane.channels_of(0);
    std::vector<std::shared_ptr<const CurveData>> curve_data = curve_cache_.curves_for(*view.source, view.rows, own);
    std::size_t own_index = 0;
    for (const PaneCurve& planned : pane.curves) {
        const bool current = planned.run == 0;
        assert(current || planned.run <= runs.size());
        const std::shared_ptr<const CurveData>& curve_data_of =
            current ? curve_data[own_index++] : runs[planned.run - 1].curves.at(planned.channel);
        const bool ascending = current ? plan.x.ascending : runs[planned.run - 1].laid.x.ascending;
        // Ascending X draws as a graph (fast, with adaptive sampling); any other X
        // as a curve that joins the rows in their own order, as they were recorded.
        // Both leave a gap at a missing value.
        // The current file's curves go to their side with the pane's axes
        // (place_curves_on_axes); a run's follows its channel there from the start.
        QCPAxis* value_axis = !current && planned.side == AxisSide::Right ? yAxis2 : yAxis;
        QCPAbstractPlottable* curve = nullptr;
        if (ascending) {
            auto* graph =
                new CurveGraph(xAxis, value_axis, curve_data_of, cache_for(current ? graph_caches : run_graph_caches, curve_data_of.get()));
            graph->setLineStyle(QCPGraph::lsLine);
            graph->setScatterStyle(QCPScatterStyle::ssNone);
            curve = graph;
        } else {
            auto* path = new RowOrderCurve(xAxis, value_axis, curve_data_of,
                                           cache_for(current ? path_caches : run_path_caches, curve_data_of.get()));
            path->setScatterStyle(QCPScatterStyle::ssNone);
            curve = path;
        }
        const std::string name =
            current ? planned.channel : run_curve_name(runs[planned.run - 1].label, planned.channel);
        curve->setName(QString::fromStdString(planned.legend_text()));
        // Drawn as cosmetic pens, which render fast at any scale, widened for the screen.
        curve->setPen(QPen(QBrush(QColor(QString::fromStdString(planned.colour))), CURVE_WIDTH,
                           pen_style(planned.dash)));
        auto it = previous.find(name);
        curve->setVisible(it == previous.end() ? true : it->second);
        DrawnCurve drawn{name, curve, curve_data_of->values,
                         planned.run, planned.channel};
        if (current) out.curves.add(std::move(drawn));
        else {
            run_plottables_.push_back(curve);
            out.run_curves.add(std::move(drawn));
        }
    }
    use_date_axis(plan.datetime);
    set_labels(labels);
    for (QCPAxis* axis : {xAxis, yAxis}) axis->setTickLabels(true);

    // A pane may hold no curve while the others do: it shows its axes alone.
    legend->setVisible(plottableCount() > 0);
    legend->setIconSize(32, 14);
    // In the plan's order, the runs' curves beside the current file's.
    for (int i = 0; i < plottableCount(); ++i) {
        auto* item = new CurveLegendItem(legend, plottable(i));
        item->set_faded(!plottable(i)->visible());
        legend->addItem(item);
    }

    yAxis->rescale(false);
    XLimits y = padded_value_range({yAxis->range().lower, yAxis->range().upper});
    yAxis->setRange(y.left, y.right);
    // Home is the whole extent of the data, also when the zoom is kept.
    out.home_x = xAxis->range();
    std::optional<XLimits> extent = plan.x.full_xlim;
    // The runs' curves are part of the data: home shows them whole too.
    for (const RunDrawing& run : runs) {
        const std::optional<XLimits>& their = run.laid.x.full_xlim;
        if (!their) continue;
        if (!extent) extent = their;
        else extent = XLimits{std::min(extent->left, their->left), std::max(extent->right, their->right)};
    }
    if (extent) {
        XLimits home = home_x_range(*extent, plan.datetime);
        out.home_x = QCPRange(home.left, home.right);
    }
    xAxis->setRange(kept_x ? *kept_x : out.home_x);
    // The spot is chosen once the plot is laid out, when the pixels are known.
    legend_placer_->invalidate();
    return out;
}

QImage ChartPlot::picture(QSize layout, double scale) {
    QImage image(qRound(scale * layout.width()), qRound(scale * layout.height()), QImage::Format_RGB32);
    image.fill(mBackgroundBrush.style() == Qt::SolidPattern ? mBackgroundBrush.color() : QColor(Qt::white));
    QCPPainter painter(&image);
    if (!painter.isActive()) return {};
    // Tick labels drawn from the screen's cached pixmaps would blur when scaled.
    const bool cached_labels = plottingHints().testFlag(QCP::phCacheLabels);
    setPlottingHint(QCP::phCacheLabels, false);
    const QRect screen_viewport = viewport();
    setViewport(QRect(QPoint(0, 0), layout));
    // Pens widen with the picture, as they do in QCustomPlot's own picture.
    if (scale > 1.0) painter.setMode(QCPPainter::pmNonCosmetic);
    painter.scale(scale, scale);
    if (mBackgroundBrush.style() != Qt::SolidPattern && mBackgroundBrush.style() != Qt::NoBrush)
        painter.fillRect(viewport(), mBackgroundBrush);
    QCustomPlot::draw(&painter);
    setViewport(screen_viewport);
    setPlottingHint(QCP::phCacheLabels, cached_labels);
    painter.end();
    return image;
}

void ChartPlot::paint_page(QCPPainter& painter, const QRect& area, QSize page) {
    assert(painter.isActive());
    const QRect screen_viewport = viewport();
    setViewport(QRect(QPoint(0, 0), area.size()));
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setWindow(QRect(QPoint(0, 0), page));
    painter.translate(area.topLeft());
    const QColor colour = mBackgroundBrush.color();
    const bool paper = mBackgroundBrush.style() == Qt::NoBrush || colour == Qt::white || colour.alpha() == 0;
    if (!paper) painter.fillRect(viewport(), mBackgroundBrush);
    QCustomPlot::draw(&painter);
    painter.translate(-area.topLeft());
    setViewport(screen_viewport);
}

QImage ChartPlot::figure_image() {
    QImage image = picture(FIGURE_SIZE, PNG_SCALE);
    QImage cut = tight_picture(image, background().isNull() ? qRgb(255, 255, 255) : image.pixel(0, 0));
    cut.setDotsPerMeterX(int(150 / 0.0254));
    cut.setDotsPerMeterY(int(150 / 0.0254));
    return cut;
}

} // namespace veltaro::ui
