// The chart's interactive paths through the real window (offscreen): a full
// redraw, one keystroke in the Y search, one zoom refresh and one hover readout.
// The Datasets are built here and made current as a load would, without the history.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <qcustomplot.h>
#include <unistd.h>

#include "core/data/Dataset.h"
#include "ui/VeltaroApp.h"
#include "ui/ControlsPanel.h"
#include "ui/YListWidget.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/XYDrawing.h"
#include "ui/chart/XYViewPanel.h"
#include "core/chart/XYPlan.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/TimelineCandidates.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;

// A window on its own temporary history, removed with it.
struct BenchWindow {
    std::filesystem::path dir;
    std::unique_ptr<ui::VeltaroApp> app;

    BenchWindow() {
        dir = std::filesystem::temp_directory_path() / ("veltaro-ui-bench-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(counter()++));
        std::filesystem::create_directories(dir);
        app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{(dir / "veltaro.db").string(), nullptr});
        app->resize(1600, 950);
        app->show();
        settle();
    }
    ~BenchWindow() {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    QCustomPlot* plot() const { return app->chart_tab->plot; }
};

// Time_s (one row a second) and four measurements, all four drawn.
std::unique_ptr<BenchWindow> million_rows_four_curves() {
    std::vector<double> t(ROWS);
    std::vector<std::vector<double>> m(4, std::vector<double>(ROWS));
    for (std::size_t i = 0; i < ROWS; ++i) {
        t[i] = double(i);
        for (std::size_t c = 0; c < m.size(); ++c) m[c][i] = std::sin(double(i) * 1e-3 * double(c + 1)) * 10.0;
    }
    std::vector<Column> cols = {Column::floats("Time_s", std::move(t))};
    const char* names[] = {"Spannung (V)", "Strom (A)", "Höhe (m)", "Drehzahl"};
    for (std::size_t c = 0; c < m.size(); ++c) cols.push_back(Column::floats(names[c], std::move(m[c])));
    auto w = std::make_unique<BenchWindow>();
    w->app->_apply_loaded_dataframe(Dataset(std::move(cols)), "/tmp/million.csv", {{"format", std::string("CSV")}},
                                    false, false);
    w->app->controls->select_y_rows({1, 2, 3, 4});
    w->app->_on_axis_or_selection_change();
    BenchWindow::settle();
    return w;
}

void BM_PlotSelected_1M_4Curves(benchmark::State& state) {
    auto w = million_rows_four_curves();
    for (auto _ : state) {
        // The redraw's status line lets the queued repaint run; settling catches any left over.
        w->app->plot_selected();
        BenchWindow::settle();
    }
    state.counters["curves"] = double(w->plot()->graphCount());
}
BENCHMARK(BM_PlotSelected_1M_4Curves)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ZoomRefresh_1M_4Curves(benchmark::State& state) {
    auto w = million_rows_four_curves();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        // The x-limit notification schedules the refresh; idle time runs it and the repaint.
        w->plot()->xAxis->setRange(narrow ? 1000.0 : 2000.0, narrow ? 500000.0 : 600000.0);
        BenchWindow::settle();
    }
}
BENCHMARK(BM_ZoomRefresh_1M_4Curves)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HoverReadout_1M_4Curves(benchmark::State& state) {
    auto w = million_rows_four_curves();
    QRect area = w->plot()->axisRect()->rect();
    int step = 0;
    for (auto _ : state) {
        QPoint pos(area.left() + 10 + (step++ * 37) % (area.width() - 20), area.center().y());
        auto info = w->app->chart().pointer().point_info_at(0, pos);
        if (info) w->app->chart().pointer().show_point_info(0, *info, pos);
        benchmark::DoNotOptimize(info);
    }
    BenchWindow::settle();
}
BENCHMARK(BM_HoverReadout_1M_4Curves)->Unit(benchmark::kMicrosecond);

// Time_s and eight measurements drawn in four panes of two curves each.
std::unique_ptr<BenchWindow> million_rows_four_panes() {
    std::vector<double> t(ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) t[i] = double(i);
    std::vector<Column> cols = {Column::floats("Time_s", std::move(t))};
    for (std::size_t c = 0; c < 8; ++c) {
        std::vector<double> m(ROWS);
        for (std::size_t i = 0; i < ROWS; ++i) m[i] = std::sin(double(i) * 1e-3 * double(c + 1)) * 10.0 + double(c);
        cols.push_back(Column::floats("Kanal " + std::to_string(c), std::move(m)));
    }
    auto w = std::make_unique<BenchWindow>();
    w->app->_apply_loaded_dataframe(Dataset(std::move(cols)), "/tmp/panes.csv", {{"format", std::string("CSV")}},
                                    false, false);
    w->app->controls->select_y_rows({1, 2, 3, 4, 5, 6, 7, 8});
    w->app->_on_axis_or_selection_change();
    BenchWindow::settle();
    // Kanal 2k and 2k+1 share pane k; each move draws the chart again.
    for (std::size_t c = 2; c < 8; ++c) {
        w->app->chart().move_to_pane("Kanal " + std::to_string(c), c / 2);
        BenchWindow::settle();
    }
    return w;
}

void BM_PlotSelected_1M_4Panes_2Curves(benchmark::State& state) {
    auto w = million_rows_four_panes();
    for (auto _ : state) {
        w->app->plot_selected();
        BenchWindow::settle();
    }
    state.counters["panes"] = double(w->app->chart().pane_plots().size());
}
BENCHMARK(BM_PlotSelected_1M_4Panes_2Curves)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ZoomRefresh_1M_4Panes_2Curves(benchmark::State& state) {
    auto w = million_rows_four_panes();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        // Every pane follows the shared X; the refresh and all repaints at idle time.
        w->plot()->xAxis->setRange(narrow ? 1000.0 : 2000.0, narrow ? 500000.0 : 600000.0);
        BenchWindow::settle();
    }
}
BENCHMARK(BM_ZoomRefresh_1M_4Panes_2Curves)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HoverReadout_1M_4Panes_2Curves(benchmark::State& state) {
    auto w = million_rows_four_panes();
    ui::ChartPointer& pointer = w->app->chart().pointer();
    const std::vector<ui::ChartPlot*> panes = w->app->chart().pane_plots();
    int step = 0;
    for (auto _ : state) {
        // From pane to pane: the box in one of them, the line through all four.
        const std::size_t k = std::size_t(step) % panes.size();
        const QRect area = panes[k]->axisRect()->rect();
        QPoint pos(area.left() + 10 + (step++ * 37) % (area.width() - 20), area.center().y());
        auto info = pointer.point_info_at(k, pos);
        if (info) pointer.show_point_info(k, *info, pos);
        benchmark::DoNotOptimize(info);
    }
    BenchWindow::settle();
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

// An XY track of a million points in row order, coloured by a third column,
// drawn and painted as the picture of `veltaro-cli plot --xy` draws it. The
// colour column climbs slowly (a height), or takes another colour step at
// every row (a noisy signal): then nearly every stretch is a run of its own.
void xy_view_1m(benchmark::State& state, bool colour_every_row) {
    std::vector<double> t(ROWS), x(ROWS), y(ROWS), c(ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) {
        t[i] = double(i);
        x[i] = std::cos(double(i) * 1e-4) * (1.0 + 1e-6 * double(i));
        y[i] = std::sin(double(i) * 1e-4) * (1.0 + 1e-6 * double(i));
        c[i] = colour_every_row ? double((i * 2654435761u) % 1000u) : double(i % 5000);
    }
    auto data = std::make_shared<const Dataset>(Dataset({Column::floats("Time_s", std::move(t)),
                                                         Column::floats("Lon", std::move(x)),
                                                         Column::floats("Lat", std::move(y)),
                                                         Column::floats("Height", std::move(c))}));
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
    std::vector<double> t(ROWS), x(ROWS), y(ROWS), c(ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) {
        t[i] = double(i);
        x[i] = std::cos(double(i) * 1e-4) * (1.0 + 1e-6 * double(i));
        y[i] = std::sin(double(i) * 1e-4) * (1.0 + 1e-6 * double(i));
        c[i] = double(i % 5000);
    }
    auto w = std::make_unique<BenchWindow>();
    w->app->_apply_loaded_dataframe(Dataset({Column::floats("Time_s", std::move(t)), Column::floats("Lon", std::move(x)),
                                             Column::floats("Lat", std::move(y)),
                                             Column::floats("Height", std::move(c))}),
                                    "/tmp/track.csv", {{"format", std::string("CSV")}}, false, false);
    w->app->controls->select_y_rows({3});
    w->app->_on_axis_or_selection_change();
    BenchWindow::settle();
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
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        // The time pane's refresh, the table, the overview and the XY view of the rows shown, all repainted.
        w->plot()->xAxis->setRange(narrow ? 1000.0 : 2000.0, narrow ? 500000.0 : 600000.0);
        BenchWindow::settle();
        w->app->xy_view->plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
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
    BenchWindow w;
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

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
