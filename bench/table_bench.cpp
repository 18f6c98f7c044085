// Building the table tab's content over a log-shaped Dataset of 1,000,000 rows:
// the normal view (200 rows, all columns) and the transposed view (1000 points).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>

#include "BenchDatasets.h"
#include "core/table/TableBuild.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;
const char* const CHANNELS[] = {"Rx | U Rx (V)", "Rx | A1", "Rx | A2", "Rx | Q (%)", "GPS | Alt (m)",
                                "GPS | Speed (km/h)"};

// The columns the log reader writes and six channels.
std::shared_ptr<const Dataset> log_dataset() {
    // These have to include Time_from_start_s, which log_view() looks up by name and dereferences.
    std::vector<Column> cols = bench::log_time_columns(ROWS);
    for (std::size_t c = 0; c < std::size(CHANNELS); ++c) {
        std::vector<double> v(ROWS);
        // Channel c swings by 1 around 10 * (c + 1), so the six stay apart at 10, 20 up to 60. The
        // first repeats about every 6283 rows, the sixth about every 1047.
        for (std::size_t i = 0; i < ROWS; ++i) v[i] = 10.0 * double(c + 1) + std::sin(double(i) * 1e-3 * double(c + 1));
        cols.push_back(Column::floats(CHANNELS[c], std::move(v)));
    }
    return std::make_shared<const Dataset>(std::move(cols));
}

// The whole-range view on Time_from_start_s, as the active view gives it.
const ActiveView& log_view() {
    // Built on the first call and shared by all three benchmarks, also when the library calls one
    // again to settle its iteration count.
    static const ActiveView view = [] {
        ActiveView v;
        v.source = log_dataset();
        v.rows.resize(ROWS);
        // Every row is in view, in file order: rows holds indices from 0, row_numbers counts from
        // 1, so entry 0 pairs index 0 with number 1.
        std::iota(v.rows.begin(), v.rows.end(), std::size_t{0});
        v.row_numbers.resize(ROWS);
        std::iota(v.row_numbers.begin(), v.row_numbers.end(), std::int64_t{1});
        v.timeline = *v.source->find("Time_from_start_s");
        v.mode = "numeric";
        v.x_label = "Time_from_start_s";
        return v;
    }();
    return view;
}

// The view and the translator are ready before the loop, so the time covers build_table and the
// release of its model at the end of each pass.
void run(benchmark::State& state, const TableSettings& settings, const std::vector<std::string>& selected) {
    const ActiveView& view = log_view();
    const Translator t("de");
    for (auto _ : state) {
        TableModel m = build_table(view, settings, selected, t);
        benchmark::DoNotOptimize(m);
    }
}

void BM_NormalAllColumns200(benchmark::State& state) {
    TableSettings s;
    // The mode keeps its TableSettings default; only the transposed cases set it.
    s.normal_scope = TableScope::AllColumns;
    s.points = 200;
    run(state, s, {CHANNELS[0], CHANNELS[1]});
}

void BM_TransposedPlotColumns1000(benchmark::State& state) {
    TableSettings s;
    s.mode = TableMode::Transposed;
    s.transpose_scope = TableScope::PlotColumns;
    s.points = 1000;
    // Two of the six channels are selected, which keeps this case narrower than the all-columns
    // one below.
    run(state, s, {CHANNELS[0], CHANNELS[1]});
}

void BM_TransposedAllColumns1000(benchmark::State& state) {
    TableSettings s;
    s.mode = TableMode::Transposed;
    s.transpose_scope = TableScope::AllColumns;
    s.points = 1000;
    run(state, s, {});
}

} // namespace

BENCHMARK(BM_NormalAllColumns200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposedPlotColumns1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposedAllColumns1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
