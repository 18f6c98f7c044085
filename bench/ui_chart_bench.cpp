// The chart's interactive paths through the real window (offscreen): a full
// redraw, one keystroke in the Y search, one zoom refresh and one hover readout.
// The Datasets are built here and made current as a load would, without the history.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

#include "BenchWindow.h"
#include "core/data/Dataset.h"
#include "ui/ControlsPanel.h"
#include "ui/YListWidget.h"
#include "ui/chart/XYDrawing.h"
#include "ui/chart/XYViewPanel.h"
#include "core/chart/XYPlan.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/TimelineCandidates.h"

using namespace veltaro;
using veltaro::bench::BenchWindow;

namespace {

constexpr std::size_t ROWS = 1'000'000;

// Time_s, one row a second.
Column seconds_column() {
    std::vector<double> t(ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) t[i] = double(i);
    return Column::floats("Time_s", std::move(t));
}

// A sine of ten units around `offset`, faster for each further `k` (1, 2, ...).
Column sine_column(std::string name, std::size_t k, double offset) {
    std::vector<double> m(ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) m[i] = std::sin(double(i) * 1e-3 * double(k)) * 10.0 + offset;
    return Column::floats(std::move(name), std::move(m));
}

// A window with `data` made current as a load would, the Y list's rows `y_rows` drawn.
std::unique_ptr<BenchWindow> window_drawing(Dataset data, const std::string& path,
                                            const std::vector<std::size_t>& y_rows) {
    auto w = std::make_unique<BenchWindow>("ui-bench");
    w->app->_apply_loaded_dataframe(std::move(data), path, {{"format", std::string("CSV")}}, false, false);
    w->app->controls->select_y_rows(y_rows);
    w->app->_on_axis_or_selection_change();
    BenchWindow::settle();
    return w;
}

// Time_s and four measurements, all four drawn.
std::unique_ptr<BenchWindow> million_rows_four_curves() {
    std::vector<Column> cols = {seconds_column()};
    const char* names[] = {"Spannung (V)", "Strom (A)", "Höhe (m)", "Drehzahl"};
    for (std::size_t c = 0; c < 4; ++c) cols.push_back(sine_column(names[c], c + 1, 0.0));
    return window_drawing(Dataset(std::move(cols)), "/tmp/million.csv", {1, 2, 3, 4});
}

void BM_PlotSelected_1M_4Curves(benchmark::State& state) {
    auto w = million_rows_four_curves();
    bench::time_redraws(state, *w);
    state.counters["curves"] = double(w->plot()->graphCount());
}
BENCHMARK(BM_PlotSelected_1M_4Curves)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ZoomRefresh_1M_4Curves(benchmark::State& state) {
    auto w = million_rows_four_curves();
    bench::time_zooms(state, *w);
}
BENCHMARK(BM_ZoomRefresh_1M_4Curves)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HoverReadout_1M_4Curves(benchmark::State& state) {
    auto w = million_rows_four_curves();
    bench::time_hover_readouts(state, *w);
}
BENCHMARK(BM_HoverReadout_1M_4Curves)->Unit(benchmark::kMicrosecond);

// Time_s and eight measurements drawn in four panes of two curves each.
std::unique_ptr<BenchWindow> million_rows_four_panes() {
    std::vector<Column> cols = {seconds_column()};
    for (std::size_t c = 0; c < 8; ++c) cols.push_back(sine_column("Kanal " + std::to_string(c), c + 1, double(c)));
    auto w = window_drawing(Dataset(std::move(cols)), "/tmp/panes.csv", {1, 2, 3, 4, 5, 6, 7, 8});
    // Kanal 2k and 2k+1 share pane k; each move draws the chart again.
    for (std::size_t c = 2; c < 8; ++c) {
        w->app->chart().move_to_pane("Kanal " + std::to_string(c), c / 2);
        BenchWindow::settle();
    }
    return w;
}

void BM_PlotSelected_1M_4Panes_2Curves(benchmark::State& state) {
    auto w = million_rows_four_panes();
    bench::time_redraws(state, *w);
    state.counters["panes"] = double(w->app->chart().pane_plots().size());
}
BENCHMARK(BM_PlotSelected_1M_4Panes_2Curves)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every pane follows the shared X.
void BM_ZoomRefresh_1M_4Panes_2Curves(benchmark::State& state) {
    auto w = million_rows_four_panes();
    bench::time_zooms(state, *w);
}
BENCHMARK(BM_ZoomRefresh_1M_4Panes_2Curves)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HoverReadout_1M_4Panes_2Curves(benchmark::State& state) {
    auto w = million_rows_four_panes();
    bench::time_hover_readouts(state, *w);
}
BENCHMARK(BM_HoverReadout_1M_4Panes_2Curves)->Unit(benchmark::kMicrosecond);

// A pointer move over one pane as the window gets it, until the frame is
// painted: the readout's search at idle time, its box in that pane and its
// line repainted in all four.
void BM_HoverFrame_1M_4Panes_2Curves(benchmark::State& state) {
    auto w = million_rows_four_panes();
    const std::vector<ui::ChartPlot*> panes = w->app->chart().pane_plots();
    int step = 0;
    for (auto _ : state) {
        const std::size_t k = std::size_t(step) % panes.size();
        const QRect area = panes[k]->axisRect()->rect();
        const QPointF pos(area.left() + 10 + (step++ * 37) % (area.width() - 20), area.center().y());
        QMouseEvent move(QEvent::MouseMove, pos, panes[k]->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(panes[k], &move);
        BenchWindow::settle();
    }
    state.counters["readout"] = w->app->chart().readout().shown() ? 1 : 0;
}
BENCHMARK(BM_HoverFrame_1M_4Panes_2Curves)->Unit(benchmark::kMillisecond);

// Time_s and a track of a million points, Lon and Lat, spiralling slowly
// outwards, and its Height: climbing slowly, or (`colour_every_row`) another
// colour step at every row.
Dataset track(bool colour_every_row) {
    std::vector<double> x(ROWS), y(ROWS), c(ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) {
        x[i] = std::cos(double(i) * 1e-4) * (1.0 + 1e-6 * double(i));
        y[i] = std::sin(double(i) * 1e-4) * (1.0 + 1e-6 * double(i));
        c[i] = colour_every_row ? double((i * 2654435761u) % 1000u) : double(i % 5000);
    }
    return Dataset({seconds_column(), Column::floats("Lon", std::move(x)), Column::floats("Lat", std::move(y)),
                    Column::floats("Height", std::move(c))});
}

// An XY track of a million points in row order, coloured by a third column,
// drawn and painted as the picture of `veltaro-cli plot --xy` draws it. The
// colour column climbs slowly (a height), or takes another colour step at
// every row (a noisy signal): then nearly every stretch is a run of its own.
void xy_view_1m(benchmark::State& state, bool colour_every_row) {
    auto data = std::make_shared<const Dataset>(track(colour_every_row));
    TimelineCandidates candidates = prepare_timeline_candidates(*data);
    const ActiveView rows = get_active_view(data, candidates, "Time_s");
    ui::ChartPlot plot;
    plot.resize(ui::ChartPlot::FIGURE_SIZE);
    for (auto _ : state) {
        const XYPlan plan = plan_xy({"Lon", "Lat", std::string("Height"), false}, rows);
        ui::draw_xy(plot, plan, "XY");
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}
void BM_XYView_1M(benchmark::State& state) { xy_view_1m(state, false); }
BENCHMARK(BM_XYView_1M)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_XYView_1M_ColourEveryRow(benchmark::State& state) { xy_view_1m(state, true); }
BENCHMARK(BM_XYView_1M_ColourEveryRow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window's XY view of a million-row track (Lon against Lat, coloured by
// Height) beside the time pane that draws Height.
std::unique_ptr<BenchWindow> million_row_track() {
    auto w = window_drawing(track(false), "/tmp/track.csv", {3});
    ui::XYViewPanel* xy = w->app->xy_view;
    xy->toggle_action()->setChecked(true);
    auto pick = [](QComboBox* combo, const char* name) {
        combo->setCurrentIndex(combo->findText(name));
        emit combo->activated(combo->currentIndex());
    };
    pick(xy->x_combo, "Lon");
    pick(xy->y_combo, "Lat");
    pick(xy->colour_combo, "Height");
    BenchWindow::settle();
    return w;
}

void BM_XYViewFollowsZoom_1M(benchmark::State& state) {
    auto w = million_row_track();
    // The time pane's refresh, the table, the overview and the XY view of the rows shown, all repainted.
    bench::time_zooms(state, *w, [&w] { w->app->xy_view->plot()->replot(QCustomPlot::rpImmediateRefresh); });
    state.counters["xy_rows"] = double(w->app->xy_view->plan()->rows.size());
}
BENCHMARK(BM_XYViewFollowsZoom_1M)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_XYViewHover_1M(benchmark::State& state) {
    auto w = million_row_track();
    QCustomPlot* plot = w->app->xy_view->plot();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QRect area = plot->axisRect()->rect();
    int step = 0;
    for (auto _ : state) {
        // The nearest point, its mark and the time pane's readout at its row.
        const QPoint pos(area.left() + 10 + (step * 37) % (area.width() - 20), area.top() + 10 + (step * 53) % (area.height() - 20));
        ++step;
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(plot->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        BenchWindow::settle();
    }
}
BENCHMARK(BM_XYViewHover_1M)->Unit(benchmark::kMillisecond);

void BM_YSearchKeystroke_200Columns(benchmark::State& state) {
    constexpr std::size_t rows = 10'000, columns = 200;
    std::vector<Column> cols;
    for (std::size_t c = 0; c < columns; ++c) {
        std::vector<double> v(rows);
        for (std::size_t i = 0; i < rows; ++i) v[i] = double((i * (c + 1)) % 997);
        cols.push_back(Column::floats("Kanal " + std::to_string(c), std::move(v)));
    }
    BenchWindow w("ui-bench");
    w.app->_apply_loaded_dataframe(Dataset(std::move(cols)), "/tmp/wide.csv", {{"format", std::string("CSV")}},
                                   false, false);
    BenchWindow::settle();
    QLineEdit* entry = w.app->controls->y_search_entry;
    bool longer = false;
    for (auto _ : state) {
        // One more or one less character, as typing and deleting do; the redraw and repaint included.
        longer = !longer;
        entry->setText(longer ? "kanal 1" : "kanal ");
        BenchWindow::settle();
    }
}
BENCHMARK(BM_YSearchKeystroke_200Columns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::run_window_benchmarks(argc, argv); }
