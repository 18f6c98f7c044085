// Comparison runs in the real window (offscreen): five runs of a million rows
// and four channels beside a current file of the same size, read from CSV
// files as the window reads them. A full redraw, one hover readout, and the
// memory the six files take once drawn against their size on disk.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "BenchWindow.h"
#include "core/chart/Run.h"
#include "core/data/DataFileLoader.h"
#include "ui/ControlsPanel.h"

using namespace veltaro;
using veltaro::bench::BenchWindow;

namespace {

constexpr std::size_t ROWS = 1'000'000;
constexpr int RUNS = 5;

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Time_s (a tenth of a second a row) and four measurements, each file a little different.
std::string write_run_file(const std::filesystem::path& dir, int k) {
    const std::filesystem::path path = dir / ("run" + std::to_string(k) + ".csv");
    std::FILE* out = std::fopen(path.c_str(), "w");
    std::fputs("Time_s,Spannung (V),Strom (A),Höhe (m),Drehzahl\n", out);
    for (std::size_t i = 0; i < ROWS; ++i) {
        const double t = double(i) / 10.0 + k * 3.0;
        std::fprintf(out, "%.1f,%.3f,%.3f,%.2f,%.0f\n", t, 24.0 - t * 1e-5 + std::sin(t) * 0.1,
                     10.0 + std::sin(t * 0.01 * (k + 1)) * 5.0, std::fmod(t, 300.0), 3000.0 + std::sin(t * 0.1) * 500);
    }
    std::fclose(out);
    return path.string();
}

struct CompareWindow : BenchWindow {
    double file_bytes = 0;
    long before_kb = 0, drawn_kb = 0;

    CompareWindow() : BenchWindow("compare-bench") {
        std::vector<std::string> files;
        for (int k = 0; k <= RUNS; ++k) files.push_back(write_run_file(dir, k));
        for (const std::string& f : files) file_bytes += double(std::filesystem::file_size(f));
        before_kb = resident_kb();
        const Translator t("de");
        LoadedFile current = DataFileLoader::load_file(files[0], t);
        app->_apply_loaded_dataframe(std::move(current.data), files[0], std::move(current.meta), false, false);
        app->controls->select_y_rows({1, 2, 3, 4});
        app->_on_axis_or_selection_change();
        settle();
        for (int k = 1; k <= RUNS; ++k) {
            LoadedFile file = DataFileLoader::load_file(files[std::size_t(k)], t);
            app->chart().add_run(make_run(std::make_shared<const Dataset>(std::move(file.data)),
                                          std::move(file.meta), "run" + std::to_string(k) + ".csv", "Time_s", {}));
            settle();
        }
        // What earlier drawings held is freed off the window's thread once
        // its loop waits: measured after it has.
        QEventLoop idle;
        QTimer::singleShot(300, &idle, &QEventLoop::quit);
        idle.exec();
        drawn_kb = resident_kb();
    }
};

// Made on first use, closed by main() while the application still runs: a
// window outliving its QApplication crashes the exit.
std::unique_ptr<CompareWindow>& kept_window() {
    static std::unique_ptr<CompareWindow> w;
    return w;
}

CompareWindow& window() {
    if (!kept_window()) kept_window() = std::make_unique<CompareWindow>();
    return *kept_window();
}

void BM_Redraw_5Runs_1M_4Channels(benchmark::State& state) {
    CompareWindow& w = window();
    bench::time_redraws(state, w);
    state.counters["curves"] = double(w.plot()->plottableCount());
    state.counters["memory_per_file_bytes"] = double(w.drawn_kb - w.before_kb) * 1024.0 / w.file_bytes;
}
BENCHMARK(BM_Redraw_5Runs_1M_4Channels)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HoverReadout_5Runs_1M_4Channels(benchmark::State& state) {
    bench::time_hover_readouts(state, window());
}
BENCHMARK(BM_HoverReadout_5Runs_1M_4Channels)->Unit(benchmark::kMicrosecond);

} // namespace

// The console's report, then the figures as NAME VALUE UNIT lines (the
// fastest repetition of each, or the median of repetitions reported as
// aggregates: the machine is shared, the rest is noise).
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions reported as aggregates only (bench/run.sh) give their median.
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            const bool redraw = run.benchmark_name().find("Redraw") != std::string::npos;
            const double ms = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1e-3 : 1.0);
            double& best = redraw ? redraw_ms_ : hover_ms_;
            best = best < 0 || aggregate ? ms : std::min(best, ms);
            if (auto it = run.counters.find("memory_per_file_bytes"); it != run.counters.end()) memory_x_ = it->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // On a line of its own: the console's colours end the line before.
        std::printf("\n");
        if (redraw_ms_ >= 0) std::printf("compare_redraw_5x1m4_ms %.1f ms\n", redraw_ms_);
        if (hover_ms_ >= 0) std::printf("compare_hover_5x1m4_ms %.2f ms\n", hover_ms_);
        if (memory_x_ >= 0) std::printf("compare_memory_x %.2f x\n", memory_x_);
    }

private:
    double redraw_ms_ = -1, hover_ms_ = -1, memory_x_ = -1;
};

int main(int argc, char** argv) {
    FigureReporter reporter;
    return bench::run_window_benchmarks(argc, argv, &reporter, [] { kept_window().reset(); });
}
