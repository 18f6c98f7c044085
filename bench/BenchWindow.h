#pragma once
// The real window (offscreen) as the window benchmarks drive it: on its own
// temporary history, with the loops they share and their main().
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <qcustomplot.h>
#include <string>
#include <unistd.h>

#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/ChartPointer.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::bench {

// A window in a temporary folder named after `name`, removed with it.
struct BenchWindow {
    std::filesystem::path dir;
    std::unique_ptr<ui::VeltaroApp> app;

    explicit BenchWindow(const std::string& name) {
        dir = std::filesystem::temp_directory_path() /
              ("veltaro-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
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
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
    static int& counter() {
        static int n = 0;
        return n;
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    QCustomPlot* plot() const { return app->chart_tab->plot; }
};

// A full redraw of the chart each iteration; the redraw's status line lets the
// queued repaint run, settling catches any left over.
inline void time_redraws(benchmark::State& state, BenchWindow& w) {
    for (auto _ : state) {
        w.app->plot_selected();
        BenchWindow::settle();
    }
}

// One hover readout each iteration, from pane to pane along each pane's
// middle: the box in one pane, the line through all of them.
inline void time_hover_readouts(benchmark::State& state, BenchWindow& w) {
    ui::ChartPointer& pointer = w.app->chart().pointer();
    const std::vector<ui::ChartPlot*> panes = w.app->chart().pane_plots();
    int step = 0;
    for (auto _ : state) {
        const std::size_t k = std::size_t(step) % panes.size();
        const QRect area = panes[k]->axisRect()->rect();
        QPoint pos(area.left() + 10 + (step++ * 37) % (area.width() - 20), area.center().y());
        auto info = pointer.point_info_at(k, pos);
        if (info) pointer.show_point_info(k, *info, pos);
        benchmark::DoNotOptimize(info);
    }
    BenchWindow::settle();
}

// A zoom of the (shared) X axis each iteration, between two ranges of a
// million-row time line; the x-limit notification schedules the refresh and
// idle time runs it and the repaints. `after`, when given, follows each zoom.
template <class After = void (*)()>
void time_zooms(benchmark::State& state, BenchWindow& w, After after = [] {}) {
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        w.plot()->xAxis->setRange(narrow ? 1000.0 : 2000.0, narrow ? 500000.0 : 600000.0);
        BenchWindow::settle();
        after();
    }
}

// main() of a window benchmark: the offscreen platform unless another is set;
// `reporter` reports instead of the console's own when given; `close_windows`
// closes the windows kept across benchmarks before the application goes.
inline int run_window_benchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                                 const std::function<void()>& close_windows = {}) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    if (close_windows) close_windows();
    return 0;
}

} // namespace veltaro::bench
