// The core part of one zoom refresh and of one hover readout over 1,000,000
// rows with 4 curves. Input: wide.csv from bench/gen when
// VELTARO_BENCH_WIDE_CSV names it (and the CSV reader reads it), else a Dataset
// of the same shape built here (Datum, Uhrzeit, Time_s, eight measurements).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "BenchDatasets.h"
#include "core/Error.h"
#include "core/chart/ReadoutSearch.h"
#include "core/data/DataFileLoader.h"
#include "core/overview/InfoPanelText.h"
#include "core/table/TableBuild.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/PlotNumbers.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;
const char* const CURVES[] = {"Spannung (V)", "Strom (A)", "Höhe (m)", "Drehzahl"};

LoadedFile synthetic_wide() { return LoadedFile{bench::wide_dataset(ROWS), FileMeta{{"format", std::string("CSV")}}}; }

struct Loaded {
    std::string path = "wide.csv";
    std::shared_ptr<const Dataset> data;
    FileMeta meta;
    TimelineCandidates candidates;
};

const Loaded& loaded() {
    static const Loaded l = [] {
        Loaded out;
        LoadedFile file;
        const char* path = std::getenv("VELTARO_BENCH_WIDE_CSV");
        bool from_file = false;
        if (path) {
            try {
                file = DataFileLoader::load_file(path, Translator("de"));
                out.path = path;
                from_file = true;
            } catch (const VeltaroError& e) {
                std::cerr << "zoom_bench: " << e.what() << "; using the built-in data\n";
            }
        }
        if (!from_file) file = synthetic_wide();
        std::cerr << "zoom_bench: " << (from_file ? out.path : std::string("built-in data")) << ", "
                  << file.data.row_count() << " rows\n";
        out.data = std::make_shared<const Dataset>(std::move(file.data));
        out.meta = std::move(file.meta);
        out.candidates = prepare_timeline_candidates(*out.data);
        return out;
    }();
    return l;
}

// The chart after drawing the four curves over X axis `x` and a zoom to the
// middle half of the data.
struct DrawnChart {
    ActiveView view;
    std::vector<double> shared_x;
    bool ascending = false;
    std::vector<std::vector<double>> ys;
    std::vector<std::string> plotted;
    ChartZoom zoom;
    XLimits visible{};
};

DrawnChart draw(const std::string& x) {
    const Loaded& l = loaded();
    DrawnChart c;
    c.view = get_active_view(l.data, l.candidates, x);
    c.shared_x = series_to_plot_numbers(c.view.timeline, c.view.mode);
    c.ascending = is_ascending_finite(c.shared_x);
    for (auto* name : CURVES) {
        const Column* col = l.data->find(name);
        std::vector<double> y(col->size());
        for (std::size_t i = 0; i < y.size(); ++i) y[i] = col->number_at(i);
        c.ys.push_back(std::move(y));
        c.plotted.push_back(name);
    }
    auto full = finite_extent(c.shared_x);
    double w = full->right - full->left;
    c.visible = XLimits{full->left + w * 0.25, full->left + w * 0.75};
    c.zoom = ChartZoom{c.view.x_label, true, get_plot_zoom_bounds(true, full, c.visible)};
    return c;
}

// What the overview gets after the chart `c` is drawn.
OverviewInput overview_input(const DrawnChart& c, const Translator& tr) {
    const Loaded& l = loaded();
    OverviewInput in;
    in.file_path = l.path;
    in.data = l.data;
    in.meta = &l.meta;
    in.candidates = &l.candidates;
    in.x_combo_text = c.view.x_label;
    in.selected_y = c.plotted;
    in.visible_curves = c.plotted.size();
    in.zoom = c.zoom;
    in.tr = &tr;
    return in;
}

const std::string AXES[] = {"Time_s", "[Automatisch] Datum + Zeit"};

void BM_PrepareTimelineCandidates(benchmark::State& state) {
    const Loaded& l = loaded();
    for (auto _ : state) benchmark::DoNotOptimize(prepare_timeline_candidates(*l.data));
}

// One active view with the zoom, as the refresh, the table and the overview each ask for.
void BM_ZoomedActiveView(benchmark::State& state) {
    const Loaded& l = loaded();
    DrawnChart c = draw(AXES[state.range(0)]);
    state.SetLabel(c.view.x_label);
    for (auto _ : state) benchmark::DoNotOptimize(get_active_view(l.data, l.candidates, c.view.x_label, &c.zoom));
}

// The same view from the window's builder, which keeps the X reading between zoom steps.
void BM_ZoomedActiveViewKept(benchmark::State& state) {
    const Loaded& l = loaded();
    DrawnChart c = draw(AXES[state.range(0)]);
    state.SetLabel(c.view.x_label);
    ActiveViewBuilder builder;
    for (auto _ : state) benchmark::DoNotOptimize(builder.build(l.data, l.candidates, c.view.x_label, &c.zoom));
}

void BM_OverviewText(benchmark::State& state) {
    const Loaded& l = loaded();
    DrawnChart c = draw(AXES[state.range(0)]);
    state.SetLabel(c.view.x_label);
    Translator tr("de");
    OverviewInput in = overview_input(c, tr);
    for (auto _ : state) benchmark::DoNotOptimize(info_panel_text(in));
}

// The core part of one refresh after a zoom as the window runs it: one view
// from its builder for the range, the table and the overview.
void BM_ZoomRefreshCore(benchmark::State& state) {
    const Loaded& l = loaded();
    DrawnChart c = draw(AXES[state.range(0)]);
    state.SetLabel(c.view.x_label);
    Translator tr("de");
    OverviewInput in = overview_input(c, tr);
    ActiveViewBuilder builder;
    for (auto _ : state) {
        std::optional<ActiveView> zoomed = builder.try_build(l.data, l.candidates, c.view.x_label, &c.zoom);
        benchmark::DoNotOptimize(refreshed_range_description(zoomed));
        benchmark::DoNotOptimize(build_table(zoomed, TableSettings(), c.plotted, tr));
        benchmark::DoNotOptimize(info_panel_text(in, zoomed));
    }
}

std::vector<PlottedCurve> curves_of(const DrawnChart& c) {
    std::vector<PlottedCurve> out;
    for (std::size_t i = 0; i < c.ys.size(); ++i) out.push_back({c.plotted[i], true, c.ys[i]});
    return out;
}

// Pointer positions spread over the visible range, one search per iteration.
void BM_HoverSharedX(benchmark::State& state) {
    DrawnChart c = draw(AXES[state.range(0)]);
    state.SetLabel(c.view.x_label + (state.range(1) ? ", binary search" : ", plain scan"));
    auto curves = curves_of(c);
    SharedX sx{c.shared_x, state.range(1) != 0 && c.ascending};
    double step = (c.visible.right - c.visible.left) / 997.0;
    double px = c.visible.left;
    for (auto _ : state) {
        px = px + step > c.visible.right ? c.visible.left : px + step;
        benchmark::DoNotOptimize(find_point_values_at_shared_x(sx, c.view.mode == "datetime", px, c.plotted, curves, c.view));
    }
}

// The y-limits fit the curves, as the chart sets them. The pointer hovers just
// above the second curve (range(2) == 0) or below every curve (range(2) == 1),
// where the nearest point lies furthest away and the search looks longest.
void BM_HoverNearest(benchmark::State& state) {
    DrawnChart c = draw(AXES[state.range(0)]);
    bool away = state.range(2) != 0;
    state.SetLabel(c.view.x_label + (state.range(1) ? ", binary search" : ", plain scan") +
                   (away ? ", pointer below all curves" : ", pointer near a curve"));
    auto curves = curves_of(c);
    SharedX sx{c.shared_x, state.range(1) != 0 && c.ascending};
    double y_low = INFINITY, y_high = -INFINITY;
    for (auto& y : c.ys)
        for (double v : y)
            if (std::isfinite(v)) { y_low = std::min(y_low, v); y_high = std::max(y_high, v); }
    double x_span = c.visible.right - c.visible.left, y_span = y_high - y_low;
    double step = x_span / 997.0;
    double px = c.visible.left;
    const std::vector<double>& near = c.ys[1];
    for (auto _ : state) {
        px = px + step > c.visible.right ? c.visible.left : px + step;
        std::size_t row = std::size_t(std::lower_bound(c.shared_x.begin(), c.shared_x.end(), px) - c.shared_x.begin());
        double py = away ? y_low - 0.05 * y_span : near[std::min(row, near.size() - 1)] + 0.02 * y_span;
        benchmark::DoNotOptimize(find_nearest_plot_point(sx, curves, px, py, x_span, y_span));
    }
}

} // namespace

BENCHMARK(BM_PrepareTimelineCandidates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedActiveView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedActiveViewKept)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomRefreshCore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverSharedX)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverNearest)
    ->Args({0, 1, 0})->Args({1, 1, 0})->Args({0, 1, 1})->Args({1, 1, 1})->Args({0, 0, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
