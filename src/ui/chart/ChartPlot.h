#pragma once
// The chart canvas: a QCustomPlot that draws a redraw's plan (the curves, their
// legend, titles and ranges) and renders the exported figure. It needs no
// window, so an export or a command-line tool can draw the same chart offscreen.
#include <QImage>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <qcustomplot.h>

#include "core/chart/ChartPlan.h"
#include "core/chart/PanePlan.h"
#include "core/timeline/ActiveView.h"
#include "ui/chart/CurveData.h"
#include "ui/chart/CurveSet.h"
#include "ui/chart/LegendPlacer.h"
#include "ui/chart/RunDrawing.h"

namespace veltaro::ui {

// The three texts around a drawing.
struct ChartLabels {
    QString title, x, y;
};

// `image` cut to what is drawn on it (what differs from `background`), with a
// small margin; the image itself when nothing is drawn.
QImage tight_picture(const QImage& image, QRgb background);

class ChartPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit ChartPlot(QWidget* parent = nullptr);

    // Empties the plot area: no curves, no items but the axes' common labels and
    // those of the readout layer (their owner shows and hides them), no legend,
    // the grid at the given opacity.
    void clear_area(double grid_alpha);
    // The layers of what follows the pointer: the measurement cursors over the
    // curves (under the axes and the legend), and the readout over everything
    // but QCustomPlot's overlay. Each is drawn into a buffer of its own, so that
    // a change there repaints that layer alone.
    QCPLayer* cursor_layer() const { return cursor_layer_; }
    QCPLayer* readout_layer() const { return readout_layer_; }
    // Repaints `layer` (one of the two) alone while the rest of the picture is
    // still the one drawn last; otherwise the whole plot at idle time.
    void repaint_layer(QCPLayer* layer);
    // Runs `make`; the items it makes join `layer`.
    template <typename Make>
    void make_on(QCPLayer* layer, Make&& make) {
        QCPLayer* previous = currentLayer();
        setCurrentLayer(layer);
        make();
        setCurrentLayer(previous);
    }
    void set_labels(const ChartLabels& labels);
    // A date-time axis (plot unit: days) or a plain numeric one.
    void use_date_axis(bool date_axis);
    // The empty chart: the three texts, no curves, axes without numbers;
    // repainted at idle time.
    void show_empty(const ChartLabels& labels);

    // Draws the curves of `pane` of `plan` (whose outcome is Curves) over
    // `view`: one line per curve of the pane in its order and colour, shown as
    // `previous` says for its name (shown when it is not there), the legend where it covers the least, the Y range fitted
    // with its padding and the X range `kept_x` or else the home range. Returns
    // the curves and the home X range (the whole extent of the data). The plot
    // owns the plottables; the caller repaints. The curves' data are taken over
    // from the last drawing when the plan shares its X numbers (same rows).
    // The pane's curves of comparison runs are drawn from `runs` (run k is
    // runs[k - 1], its curves' data filled) with their dash pattern, and
    // recorded apart (`run_curves`, named run_curve_name) so that what follows
    // the current file (exports, counts) never sees them.
    struct Drawn {
        CurveSet curves;
        CurveSet run_curves;
        QCPRange home_x;
    };
    Drawn draw(const ActiveView& view, const ChartPlan& plan, const PanePlan& pane, const ChartLabels& labels,
               const std::map<std::string, bool>& previous, const std::optional<QCPRange>& kept_x,
               std::span<const RunDrawing> runs = {});
    // Takes over curves' data read elsewhere (a load reads those of its first
    // drawing on its worker): the next drawing over their X numbers uses them.
    void adopt_curves(CurveCache curves) {
        release_curves();
        curve_cache_ = std::move(curves);
    }
    // Hands out the curves' data it keeps, for a read of the data they grew
    // into to go on from (adopt_curves gives them back); the plottables keep
    // drawing what they hold meanwhile.
    CurveCache take_curves() { return std::exchange(curve_cache_, CurveCache()); }
    // See LegendPlacer::keep_spot: the user is showing or hiding curves.
    void keep_legend_spot() { legend_placer_->keep_spot(); }

    QString title_text() const;
    // The part the tick labels of an axis share, once at its end (a date, an
    // offset, a power of ten); empty when the labels need none.
    QCPItemText* x_common_label() const { return x_common_label_; }
    QCPItemText* y_common_label() const { return y_common_label_; }
    QCPItemText* y2_common_label() const { return y2_common_label_; }
    // The smallest the chart is drawn on screen.
    static constexpr QSize MINIMUM_SIZE{400, 280};
    // The figure's layout size: 10 x 7 inches at 100 dpi.
    static constexpr QSize FIGURE_SIZE{1000, 700};
    // The exported picture: 10 x 7 inches at 150 dpi, cut to what is drawn on it.
    QImage figure_image();
    // The plot laid out at `layout` and drawn at `scale` device pixels per
    // layout pixel, the curves stroked as on screen. QCustomPlot's own
    // picture strokes each curve as one polyline, which takes Qt's raster
    // engine minutes for a dense noisy curve. The plot keeps the picture's
    // layout until it is drawn again.
    QImage picture(QSize layout, double scale);
    // The plot laid out at the size of `area` and drawn as vectors into that
    // area of a page of `page` layout pixels onto `painter` (active, on a
    // device whose page is `page` in points), as QCustomPlot's own PDF export
    // draws it: a white background is the paper's. The plot keeps that
    // layout until it is drawn again.
    void paint_page(QCPPainter& painter, const QRect& area, QSize page);

private:
    QCPTextElement* title_ = nullptr;
    void add_common_labels();
    void update_common_labels();

    QCPLayer* cursor_layer_ = nullptr;
    QCPLayer* readout_layer_ = nullptr;
    // The plot area as the last full drawing laid it out; an exported picture
    // lays the plot out at its own size and leaves it so until the next one.
    QRect drawn_area_;

    QCPItemText* x_common_label_ = nullptr;
    QCPItemText* y_common_label_ = nullptr;
    QCPItemText* y2_common_label_ = nullptr;
    LegendPlacer* legend_placer_ = nullptr;
    CurveCache curve_cache_;
    // The plottables of comparison runs' curves: they are removed before a
    // drawing takes the caches of the current file's curves, which go by the
    // address of their data (a run's data may be gone and its address reused).
    std::vector<QCPAbstractPlottable*> run_plottables_;
    // Forgets the kept curves, which are freed off this thread once the
    // plottables over them are gone too.
    void release_curves();
};

} // namespace veltaro::ui
