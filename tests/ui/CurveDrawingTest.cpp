// Long curves through the real window: a redraw keeps the data of the curves
// it draws again and reads only new ones, every curve keeps all of its values,
// and what is painted, after redraws, zoom steps and in the exported figure,
// is pixel for pixel what the plot paints of all the points. A curve drawn in
// row order (a time line that restarts, a track) hands the plot a few points
// per pixel column: its line sets the pixels that of all points sets, which
// is exact where the line is drawn without antialiasing; with it, a column of
// many points blends its overlapping strokes differently, so the comparison
// of such views switches antialiasing off in both drawings.
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>

#include "core/chart/PixelLineSampling.h"
#include "ui/chart/AxisRangeDialog.h"
#include "ui/chart/ChartFigure.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/CurveGraph.h"
#include "ui/chart/DevicePens.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PlottedPoints.h"
#include "ui/chart/RowOrderCurve.h"
#include "ui/TopBar.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/AllPointDrawing.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

constexpr int ROWS = 20000;

// A noisy value per row, the same on every run.
double noise(int row, int salt) {
    unsigned v = unsigned(row) * 2654435761u + unsigned(salt) * 40503u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return double(v % 10000) / 100.0;
}

// Whether the curve "gaps" misses its value at `row`: a long gap, single
// missing rows, and a stretch where lone values stand between missing ones.
bool gap_at(int row) {
    const bool long_gap = row >= 1000 && row < 1300;
    const bool single = row % 97 == 0;
    const bool lone_values = row >= 2000 && row < 2200 && row % 2 == 0;
    return long_gap || single || lone_values;
}

// Time_s ascending over ROWS rows with three curves: dense noise, noise with
// gaps, and a slow wave; `shift` moves every value.
std::string long_csv(double shift = 0) {
    std::string csv = "Time_s;dense;gaps;wave\n";
    csv.reserve(std::size_t(ROWS) * 32);
    char line[128];
    for (int i = 0; i < ROWS; ++i) {
        const double gaps = noise(i, 2) + shift;
        std::snprintf(line, sizeof line, "%d;%.2f;%s;%.3f\n", i, noise(i, 1) + shift,
                      gap_at(i) ? "" : QByteArray::number(gaps, 'f', 2).constData(),
                      50 + 40 * std::sin(i / 700.0) + shift);
        csv += line;
    }
    return csv;
}

const veltaro::ui::DrawnCurve& curve(AppFixture& f, const char* name) {
    const veltaro::ui::DrawnCurve* c = f.app->chart().curves().find(name);
    if (!c) qFatal("no curve %s", name);
    return *c;
}

// What the curve of `name` was drawn from: the same when it was taken over, other data when read again.
const veltaro::ui::CurveData* read_of(AppFixture& f, const char* name) {
    return &dynamic_cast<const veltaro::ui::CurveGraph&>(*curve(f, name).plottable).curve_data();
}

// The values a curve must hold: the column as the file has it.
std::vector<double> column_values(AppFixture& f, const char* name) {
    const veltaro::Column& column = *f.app->chart().plotted_view()->source->find(name);
    std::vector<double> out;
    for (std::size_t row : f.app->chart().plotted_view()->rows) out.push_back(column.number_at(row));
    return out;
}

bool same_values(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

// The plot as the window paints it now.
QImage painted(QCustomPlot* plot) {
    AppFixture::settle();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    return plot->grab().toImage();
}

// Time_s restarting `recordings` times over ROWS rows (recordings written
// into one file one after the other), with the curves of long_csv.
std::string restarting_csv(int recordings) {
    std::string csv = long_csv();
    std::string out = "Time_s;dense;gaps;wave\n";
    std::size_t at = csv.find('\n') + 1;
    const int per_recording = ROWS / recordings;
    for (int i = 0; at < csv.size(); ++i) {
        const std::size_t end = csv.find('\n', at) + 1;
        const std::string line = csv.substr(at, end - at);
        out += std::to_string(i % per_recording) + line.substr(line.find(';'));
        at = end;
    }
    return out;
}

// A closed track: X and the value go round a circle many times, with noise.
std::string track_csv() {
    std::string csv = "Time_s;track\n";
    char line[64];
    for (int i = 0; i < ROWS; ++i) {
        const double turn = i / 2000.0 * 2 * M_PI;
        std::snprintf(line, sizeof line, "%.4f;%.4f\n", 50 + 40 * std::cos(turn) + noise(i, 3) / 50,
                      50 + 40 * std::sin(turn) + noise(i, 4) / 50);
        csv += line;
    }
    return csv;
}

#define COMPARE_WITH_ALL_POINTS(f, what)                                                                      \
    do {                                                                                                      \
        QCustomPlot* plot_ = plot_of(f);                                                                      \
        const QImage drawn_ = painted(plot_);                                                                 \
        const QImage all_ = with_plain_curves(plot_, [&] { return painted(plot_); });                        \
        QCOMPARE(differing_pixels(drawn_, all_), 0);                                                          \
        QVERIFY2(!drawn_.isNull(), what);                                                                     \
    } while (false)

// The same for a view with columns of many points, drawn without antialiasing.
#define COMPARE_WITH_ALL_POINTS_UNBLENDED(f, what)                                                            \
    do {                                                                                                      \
        QCustomPlot* plot_ = plot_of(f);                                                                      \
        const QImage drawn_ = without_antialiasing(plot_, [&] { return painted(plot_); });                   \
        const QImage all_ =                                                                                   \
            with_plain_curves(plot_, [&] { return without_antialiasing(plot_, [&] { return painted(plot_); }); }); \
        QCOMPARE(differing_pixels(drawn_, all_), 0);                                                          \
        QVERIFY2(!drawn_.isNull(), what);                                                                     \
    } while (false)

// A plain graph that tells the line the plot draws of its visible points.
class PlainGraph : public QCPGraph {
public:
    using QCPGraph::QCPGraph;
    QVector<QCPGraphData> line() const {
        QCPGraphDataContainer::const_iterator begin, end;
        getVisibleDataBounds(begin, end, QCPDataRange(0, dataCount()));
        QVector<QCPGraphData> out;
        getOptimizedLineData(&out, begin, end);
        return out;
    }
    std::pair<std::size_t, std::size_t> visible() const {
        QCPGraphDataContainer::const_iterator begin, end;
        getVisibleDataBounds(begin, end, QCPDataRange(0, dataCount()));
        return {std::size_t(begin - mDataContainer->constBegin()), std::size_t(end - mDataContainer->constBegin())};
    }
};

bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

class CurveDrawingTest : public QObject {
    Q_OBJECT
private slots:
    void a_redraw_reads_only_the_curves_it_did_not_draw_before() {
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        click_y(f, "wave");
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps", "wave"}));
        const auto dense = read_of(f, "dense");
        const auto wave = read_of(f, "wave");
        // The rows drawn serve every redraw over the same data and X as they are.
        const std::size_t* rows = f.app->chart().plotted_view()->rows.data();

        // A curve taken off and put back comes back with its data; one taken
        // off two drawings ago is read again.
        click_y(f, "wave");
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps"}));
        QCOMPARE(read_of(f, "dense"), dense);
        click_y(f, "wave");
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps", "wave"}));
        QCOMPARE(read_of(f, "dense"), dense);
        QCOMPARE(read_of(f, "wave"), wave);
        click_y(f, "wave");
        click_y(f, "gaps");
        click_y(f, "wave");
        click_y(f, "gaps");
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps", "wave"}));
        QCOMPARE(read_of(f, "dense"), dense);
        QVERIFY(read_of(f, "wave") != wave);
        QCOMPARE(f.app->chart().plotted_view()->rows.data(), rows);

        // Kept or read again, every curve holds every value of its column, and
        // its plottable draws all of its points over the shared X, keeping no
        // copy of them as points of the plot's own.
        const std::vector<double>& x = f.app->chart().shared_x();
        QCOMPARE(int(x.size()), ROWS);
        for (const char* name : {"dense", "gaps", "wave"}) {
            const veltaro::ui::DrawnCurve& c = curve(f, name);
            QVERIFY2(same_values(c.values, column_values(f, name)), name);
            auto* graph = qobject_cast<QCPGraph*>(c.plottable);
            QVERIFY(graph && graph->data()->isEmpty());
            const veltaro::ui::PlottedPoints points(*graph);
            QCOMPARE(int(points.size()), ROWS);
            for (int i : {0, 1100, 2001, ROWS - 1}) {
                QCOMPARE(points.key(std::size_t(i)), x[std::size_t(i)]);
                QVERIFY(same_values(std::vector{points.value(std::size_t(i))}, std::vector{c.values[std::size_t(i)]}));
            }
        }
    }

    // The value range each curve brings along, found range by range while its
    // points are read, is the one the plot finds in a walk over all of them:
    // with ranges that hold no value, ties of signed zeros and the extremes
    // in the last rows, on a graph and on a curve in row order.
    void the_value_range_read_with_the_points_is_the_plots_own() {
        constexpr int MANY = 160000;  // several ranges of the parallel read
        for (const bool restarting : {false, true}) {
            std::string csv = "Time_s;late;zeros;ends\n";
            for (int i = 0; i < MANY; ++i) {
                const int t = restarting ? i % (MANY / 2) : i;
                const std::string late = i < MANY - 1000 ? "" : std::to_string(5 + i % 7);
                const char* zero = i == 3 ? "1.5" : i < MANY / 2 ? "0.0" : "-0.0";
                const std::string ends = i == MANY - 1 ? "-7.5" : i == MANY - 2 ? "9.25" : i == 0 ? "" : "2";
                csv += std::to_string(t) + ";" + late + ";" + zero + ";" + ends + "\n";
            }
            AppFixture f;
            f.open(f.write(restarting ? "neu.csv" : "lang.csv", csv));
            for (const char* name : {"late", "zeros", "ends"})
                if (!f.app->chart().curves().find(name)) click_y(f, name);
            for (const char* name : {"late", "zeros", "ends"}) {
                const QString where = QString("%1%2").arg(name).arg(restarting ? " in row order" : "");
                QCPAbstractPlottable* plottable = curve(f, name).plottable;
                bool found = false;
                QCPRange walked;
                const veltaro::ui::CurveData* data = nullptr;
                if (auto* graph = dynamic_cast<veltaro::ui::CurveGraph*>(plottable)) {
                    walked = plotted_graph_points(*graph)->valueRange(found, QCP::sdBoth);
                    data = &graph->curve_data();
                } else if (auto* path = dynamic_cast<veltaro::ui::RowOrderCurve*>(plottable)) {
                    walked = path->data()->valueRange(found, QCP::sdBoth);
                    data = &path->curve_data();
                }
                QVERIFY2(data && (restarting == bool(data->path_points)), qPrintable(where));
                QVERIFY2(found && data->has_value_extent, qPrintable(where));
                QVERIFY2(data->value_extent.lower == walked.lower && data->value_extent.upper == walked.upper &&
                             std::signbit(data->value_extent.lower) == std::signbit(walked.lower),
                         qPrintable(where + QString(": %1..%2, the plot's %3..%4")
                                               .arg(data->value_extent.lower).arg(data->value_extent.upper)
                                               .arg(walked.lower).arg(walked.upper)));
            }
        }
    }

    void other_rows_or_another_x_are_read_again() {
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        const auto dense = curve(f, "dense").values;
        f.open(f.write("verschoben.csv", long_csv(1000)));
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps"}));
        QVERIFY(same_values(curve(f, "dense").values, column_values(f, "dense")));
        QCOMPARE(curve(f, "dense").values[0], dense[0] + 1000);

        pick_x(f, "[Index] Zeilennummer");
        const std::vector<double>& x = f.app->chart().shared_x();
        auto* graph = qobject_cast<QCPGraph*>(curve(f, "gaps").plottable);
        QVERIFY(graph);
        QCOMPARE(veltaro::ui::PlottedPoints(*graph).key(ROWS - 1), x.back());
        QVERIFY(same_values(curve(f, "gaps").values, column_values(f, "gaps")));
    }

    void the_picture_is_that_of_all_points_through_redraws_and_zoom_steps() {
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        click_y(f, "wave");
        COMPARE_WITH_ALL_POINTS(f, "all rows");

        // A hidden curve stays hidden through a redraw that removes another one.
        click_legend(f, "gaps", true);
        click_y(f, "wave");
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps"}));
        QVERIFY(!curve(f, "gaps").visible());
        COMPARE_WITH_ALL_POINTS(f, "one curve removed, one hidden");
        click_legend(f, "gaps", true);
        click_y(f, "wave");
        COMPARE_WITH_ALL_POINTS(f, "the curves back");

        // Zoom steps: still dense, then a few points per pixel column, then
        // out again to a range drawn before.
        wheel(f, plot_centre(f), 120, 4);
        COMPARE_WITH_ALL_POINTS(f, "dense zoom");
        wheel(f, plot_centre(f), 120, 26);
        QVERIFY(plot_of(f)->xAxis->range().size() < plot_of(f)->axisRect()->width());
        COMPARE_WITH_ALL_POINTS(f, "few points");
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        COMPARE_WITH_ALL_POINTS(f, "the full range again");
    }

    // Over a logarithmic time line the plot's own sampling draws the line, of
    // the points the graph hands it for one paint: the very pixels a plain
    // graph of all the points draws, whole and zoomed in.
    void a_logarithmic_time_line_is_drawn_as_all_its_points() {
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        lay_out(f);
        f.dialogs->axis_range_scripts.push_back([](veltaro::ui::AxisRangeDialog& d) {
            d.lower_edit->setText("100");
            d.upper_edit->setText("19999");
            d.log_check->setChecked(true);
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        QCustomPlot* plot = plot_of(f);
        const QRect area = plot->axisRect()->rect();
        QTest::mouseDClick(plot, Qt::LeftButton, {}, QPoint(area.center().x(), area.bottom() + 8));
        AppFixture::settle();
        QCOMPARE(plot->xAxis->scaleType(), QCPAxis::stLogarithmic);
        QCOMPARE(plot->xAxis->range(), QCPRange(100, 19999));
        COMPARE_WITH_ALL_POINTS(f, "dense");
        wheel(f, plot_centre(f), 120, 20);
        COMPARE_WITH_ALL_POINTS(f, "zoomed in");
    }

    void a_runs_curves_keep_no_copy_of_their_points_and_draw_all_of_them() {
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        f.dialogs->open_answers.push_back(QString::fromStdString(f.write("lauf.csv", long_csv())));
        QTest::mouseClick(f.app->top_bar->compare_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.app->chart().runs().size(), std::size_t(1));
        lay_out(f);
        veltaro::ui::CurveLegendItem* item = legend_item(f, "lauf.csv: dense (+0 s)");
        QVERIFY(item);
        auto* graph = dynamic_cast<veltaro::ui::CurveGraph*>(item->curve());
        QVERIFY(graph && graph->data()->isEmpty());
        QCOMPARE(int(graph->curve_data().keys->size()), ROWS);
        // The run's own dashes aside (its line drawn solid here), it draws
        // what a graph of all its points draws, through zoom steps too.
        for (int i = 0; i < plot_of(f)->plottableCount(); ++i) {
            QPen pen = plot_of(f)->plottable(i)->pen();
            pen.setStyle(Qt::SolidLine);
            plot_of(f)->plottable(i)->setPen(pen);
        }
        COMPARE_WITH_ALL_POINTS(f, "all rows");
        wheel(f, plot_centre(f), 120, 4);
        COMPARE_WITH_ALL_POINTS(f, "dense zoom");
        wheel(f, plot_centre(f), 120, 26);
        COMPARE_WITH_ALL_POINTS(f, "few points");
        // Fitting the value axis finds the run's values without the points.
        bool found = false;
        const QCPRange values = graph->getValueRange(found);
        QVERIFY(found);
        std::span<const double> numbers = graph->curve_data().values;
        const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
        QCOMPARE(values.lower, *low);
        QCOMPARE(values.upper, *high);
    }

    void a_graph_over_a_logarithmic_axis_keeps_its_line_between_paints() {
        // The line over a logarithmic X is the plot's own sampling of every
        // visible point: worked out once for the view and kept, as over a
        // linear X, so that a repaint walks no points. A logarithmic value
        // axis keeps the line with its gaps where it cannot place a value.
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        QCustomPlot* plot = plot_of(f);
        plot->replot(QCustomPlot::rpImmediateRefresh);
        auto make_logarithmic = [&](QPoint at) {
            f.dialogs->axis_range_scripts.push_back([](veltaro::ui::AxisRangeDialog& d) {
                d.log_check->setChecked(true);
                QTest::mouseClick(d.ok_button, Qt::LeftButton);
            });
            QTest::mouseDClick(plot, Qt::LeftButton, {}, at);
            AppFixture::settle();
        };
        const QRect area = plot->axisRect()->rect();
        make_logarithmic(QPoint(area.center().x(), area.bottom() + 8));
        QCOMPARE(plot->xAxis->scaleType(), QCPAxis::stLogarithmic);
        // Zoomed in, away from the row at 0 s, which this chart leaves out
        // as a gap and a plain graph would run off to.
        wheel(f, plot_centre(f), 120, 3);
        QVERIFY(plot->xAxis->range().lower > 1);
        // The line of the view is kept from the first paint on: the next one
        // paints the same pixels from it.
        auto kept_is_the_view = [&](const char* what) {
            const QImage first = painted(plot);
            QCOMPARE(differing_pixels(painted(plot), first), 0);
            auto* graph = dynamic_cast<veltaro::ui::CurveGraph*>(curve(f, "dense").plottable);
            QVERIFY(graph);
            const veltaro::ui::CurveGraph::Cache cache = graph->take_cache();
            const std::optional<veltaro::ui::SampledLine::Geometry> kept = cache.lines[0].geometry;
            QVERIFY2(kept && kept->lower == plot->xAxis->range().lower && kept->upper == plot->xAxis->range().upper &&
                         kept->key_log && kept->value_log == (plot->yAxis->scaleType() == QCPAxis::stLogarithmic),
                     what);
        };
        COMPARE_WITH_ALL_POINTS(f, "a logarithmic X");
        kept_is_the_view("a logarithmic X");
        // Values at zero have no place on a logarithmic value axis: gaps,
        // where a plain graph would run off to the bottom.
        make_logarithmic(QPoint(area.left() - 20, area.center().y()));
        QCOMPARE(plot->yAxis->scaleType(), QCPAxis::stLogarithmic);
        kept_is_the_view("both axes logarithmic");
    }

    void the_exported_figure_is_that_of_all_points() {
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        click_y(f, "wave");
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps", "wave"}));
        auto* plot = f.app->chart_tab->plot;
        const QImage figure = plot->figure_image();
        const QImage all = with_plain_curves(plot, [&] { return plot->figure_image(); });
        QCOMPARE(differing_pixels(figure, all), 0);
        // The window's own picture is drawn for its own size again afterwards.
        COMPARE_WITH_ALL_POINTS(f, "after the export");
    }

    void a_restarting_time_line_is_drawn_as_all_its_points_through_redraws_and_zoom_steps() {
        AppFixture f;
        f.open(f.write("zwei.csv", restarting_csv(2)));
        click_y(f, "wave");
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps", "wave"}));
        QVERIFY(dynamic_cast<veltaro::ui::RowOrderCurve*>(curve(f, "dense").plottable));
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "two recordings");

        // A hidden curve, one taken off and put back, zoom steps in, and out
        // again to a range drawn before.
        click_legend(f, "gaps", true);
        click_y(f, "wave");
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "one curve removed, one hidden");
        click_legend(f, "gaps", true);
        click_y(f, "wave");
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "the curves back");
        wheel(f, plot_centre(f), 120, 4);
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "dense zoom");
        // At a few points per pixel column every point is drawn, blended or not.
        wheel(f, plot_centre(f), 120, 24);
        QVERIFY(plot_of(f)->xAxis->range().size() < plot_of(f)->axisRect()->width());
        COMPARE_WITH_ALL_POINTS(f, "few points");
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "the full range again");

        // The exported figure, laid out at its own size, and the window's own
        // picture after it.
        auto* plot = f.app->chart_tab->plot;
        const QImage figure = without_antialiasing(plot, [&] { return plot->figure_image(); });
        const QImage all = with_plain_curves(
            plot, [&] { return without_antialiasing(plot, [&] { return plot->figure_image(); }); });
        QCOMPARE(differing_pixels(figure, all), 0);
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "after the export");
    }

    void many_recordings_and_a_closed_track_are_drawn_as_all_their_points() {
        AppFixture f;
        f.open(f.write("zehn.csv", restarting_csv(10)));
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps"}));
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "ten recordings");
        // The track goes round ten times: columns are crossed up and down,
        // and the line closes on itself.
        f.open(f.write("runde.csv", track_csv()));
        QCOMPARE(graph_names(f), QStringList({"track"}));
        QVERIFY(dynamic_cast<veltaro::ui::RowOrderCurve*>(curve(f, "track").plottable));
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "a closed track");
        wheel(f, plot_centre(f), 120, 6);
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "a zoomed track");
    }

    void many_recordings_stroked_side_by_side_are_the_plots_own_stroke() {
        // Ten recordings keep thousands of points per curve, stroked in
        // strips on several threads. At one and two device pixels per point,
        // whole and zoomed, the picture is the plot's own stroke of the kept
        // points: the same pixels without antialiasing, with it the same but
        // for the rounding of blends where strips overlap. A line without
        // antialiasing has its ends rounded to whole plot pixels, so its
        // points are kept per plot pixel column; an antialiased one is drawn
        // through the device's columns, two per plot pixel at ratio 2, and
        // keeps its points per device column.
        AppFixture f;
        f.open(f.write("zehn.csv", restarting_csv(10)));
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps"}));
        QCustomPlot* plot = plot_of(f);
        // The legend finds its place among the points it is given.
        plot->legend->setVisible(false);
        for (const double ratio : {1.0, 2.0}) {
            plot->setBufferDevicePixelRatio(ratio);
            auto plots_own = [&](auto paint, veltaro::DevicePixels device) {
                return with_plain_curves(plot, paint, true, device);
            };
            for (const int zoom_steps : {0, 2}) {
                if (zoom_steps > 0) wheel(f, plot_centre(f), 120, zoom_steps);
                const QString where = QString("ratio %1, %2 zoom steps").arg(ratio).arg(zoom_steps);
                auto unblended = [&] { return without_antialiasing(plot, [&] { return painted(plot); }); };
                QVERIFY2(differing_pixels(unblended(), plots_own(unblended, {})) == 0, qPrintable(where));
                const int largest = largest_channel_difference(
                    painted(plot), plots_own([&] { return painted(plot); }, veltaro::DevicePixels{ratio, 0}));
                QVERIFY2(largest >= 0 && largest <= 6, qPrintable(where + QString(": %1 levels").arg(largest)));
            }
            QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
            AppFixture::settle();
        }
    }

    void a_figure_of_a_plot_never_shown_finds_the_points_its_drawing_kept() {
        // veltaro-cli draws its plots without showing them, then the figure at
        // the size it gave them: the figure's layout is the drawing's, so the
        // points a row-order curve kept for it serve both, and no second
        // layout is ever thinned.
        auto keys = std::make_shared<std::vector<double>>();
        std::vector<double> values;
        auto points = QSharedPointer<QCPCurveDataContainer>::create();
        for (int i = 0; i < ROWS; ++i) {
            keys->push_back(i % (ROWS / 2));
            values.push_back(noise(i, 1));
            points->add(QCPCurveData(i, keys->back(), values.back()));
        }
        auto data = std::make_shared<veltaro::ui::CurveData>();
        data->keys = keys;
        data->values = veltaro::GrowingVector<double>(std::move(values));
        data->path_points = points;
        veltaro::ui::ChartPlot plot;
        veltaro::ui::size_for_figure(plot, veltaro::ui::ChartPlot::FIGURE_SIZE);
        auto* curve = new veltaro::ui::RowOrderCurve(plot.xAxis, plot.yAxis, data);
        plot.xAxis->setRange(0, ROWS / 2);
        plot.yAxis->setRange(0, 100);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        const QRect drawn = plot.axisRect()->rect();
        QVERIFY(!plot.figure_image().isNull());
        const veltaro::ui::RowOrderCurve::Cache cache = curve->take_cache();
        QVERIFY(cache.kept[0].layout);
        QCOMPARE(cache.kept[0].layout->width, drawn.width());
        QVERIFY2(!cache.kept[1].layout, qPrintable(QString("a second layout %1 pixels wide").arg(cache.kept[1].layout->width)));
    }

    void a_file_opened_over_another_is_drawn_as_all_its_points_at_once() {
        // Its curves come with their drawing at the chart's plot area as it
        // was, worked out during the read: the first paint shows what all the
        // points draw, for a graph and a curve in row order.
        AppFixture f;
        f.open(f.write("lang.csv", long_csv()));
        f.open(f.write("verschoben.csv", long_csv(0.5)));
        QCOMPARE(graph_names(f), QStringList({"dense", "gaps"}));
        COMPARE_WITH_ALL_POINTS(f, "a graph over the last one");
        f.open(f.write("zwei.csv", restarting_csv(2)));
        f.open(f.write("zwei-b.csv", restarting_csv(2)));
        QVERIFY(dynamic_cast<veltaro::ui::RowOrderCurve*>(curve(f, "dense").plottable));
        COMPARE_WITH_ALL_POINTS_UNBLENDED(f, "a row-order curve over the last one");
    }

    void the_line_worked_out_off_the_plot_is_the_plots_own() {
        // Dense noise with gaps of missing values, steps and a sparse stretch,
        // seen whole, zoomed (a few points per column, and less than two per
        // pixel), reversed, at odd widths and beyond the data.
        std::vector<double> keys, values;
        for (int i = 0; i < ROWS; ++i) {
            keys.push_back(i < 15000 ? i * 0.37 : 5550 + (i - 15000) * 3.1);
            values.push_back(gap_at(i) ? NAN : i % 500 < 50 ? double(i / 500) : noise(i, 5));
        }
        QCustomPlot plot;
        auto* graph = new PlainGraph(plot.xAxis, plot.yAxis);
        QVector<QCPGraphData> points;
        for (std::size_t i = 0; i < keys.size(); ++i) points.append(QCPGraphData(keys[i], values[i]));
        graph->data()->set(points, true);
        const struct {
            double lower, upper;
            int width;
            bool reversed;
        } views[] = {{-10, 25000, 800, false}, {-10, 25000, 801, true},   {1000, 1200, 640, false},
                     {2000, 2090, 900, true},  {5000, 9000, 333, false},  {5560, 5600, 700, false},
                     {-500, -100, 800, false}, {30000, 40000, 800, false}, {0.1, 0.2, 800, false}};
        for (const auto& view : views) {
            plot.resize(view.width, 400);
            plot.xAxis->setRange(view.lower, view.upper);
            plot.xAxis->setRangeReversed(view.reversed);
            plot.replot(QCustomPlot::rpImmediateRefresh);
            const QRect area = plot.axisRect()->rect();
            const auto [begin, end] = graph->visible();
            const std::vector<veltaro::LinePoint> ours = veltaro::sample_pixel_line(
                std::span(keys).subspan(begin, end - begin), std::span(values).subspan(begin, end - begin),
                veltaro::KeyPixels{view.lower, view.upper, double(area.left()), double(area.width()), view.reversed},
                true);
            const QVector<QCPGraphData> theirs = graph->line();
            const QString where = QString("%1..%2 at %3%4").arg(view.lower).arg(view.upper).arg(view.width)
                                      .arg(view.reversed ? " reversed" : "");
            QVERIFY2(int(ours.size()) == theirs.size(),
                     qPrintable(where + QString(": %1 points, the plot's %2").arg(ours.size()).arg(theirs.size())));
            for (qsizetype k = 0; k < theirs.size(); ++k)
                QVERIFY2(same_number(ours[std::size_t(k)].key, theirs[k].key) &&
                             same_number(ours[std::size_t(k)].value, theirs[k].value),
                         qPrintable(where + QString(": point %1").arg(k)));
        }
    }

    void a_dense_noisy_chart_is_saved_as_a_picture() {
        // Stroked as one polyline, as QCustomPlot's own picture does, these
        // curves take Qt's raster engine longer than any user waits.
        std::string csv = "Time_s;a;b\n";
        char line[64];
        for (int i = 0; i < 200000; ++i) {
            std::snprintf(line, sizeof line, "%d;%.2f;%.2f\n", i, noise(i, 1), noise(i, 2));
            csv += line;
        }
        AppFixture f;
        f.open(f.write("rauschen.csv", csv));
        QCOMPARE(graph_names(f), QStringList({"a", "b"}));
        const std::filesystem::path target = f.dir.path() / "rauschen.png";
        f.dialogs->save_answers.push_back(QString::fromStdString(target.string()));
        f.app->chart_tab->toolbar->save_action->trigger();
        AppFixture::settle();
        QVERIFY(std::filesystem::exists(target));
        const QImage saved(QString::fromStdString(target.string()));
        QCOMPARE(saved.size(), f.app->chart_tab->plot->figure_image().size());
    }
};

QTEST_MAIN(CurveDrawingTest)
#include "CurveDrawingTest.moc"
