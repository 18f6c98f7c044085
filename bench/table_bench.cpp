// Building the table tab's content over a log-shaped Dataset of 1,000,000 rows:
// the normal view (200 rows, all columns) and the transposed view (1000 points).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>

#include "core/table/TableBuild.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;
constexpr std::int64_t MS_PER_ROW = 20;
const char* const CHANNELS[] = {"Rx | U Rx (V)", "Rx | A1", "Rx | A2", "Rx | Q (%)", "GPS | Alt (m)",
                                "GPS | Speed (km/h)"};

// The columns the log reader writes, one time stamp every 20 ms, six channels.
std::shared_ptr<const Dataset> log_dataset() {
    std::vector<std::int64_t> time_ms(ROWS), from_start_ms(ROWS), sample_index(ROWS);
    std::vector<double> time_s(ROWS), from_start_s(ROWS);
    TextColumnBuilder rel;
    rel.reserve(ROWS, ROWS * 12);
    char buf[32];
    const std::int64_t start = 36'000'000;
    for (std::size_t i = 0; i < ROWS; ++i) {
        const std::int64_t ts = start + std::int64_t(i) * MS_PER_ROW, rel_ms = ts - start;
        time_ms[i] = ts;
        time_s[i] = double(ts) / 1000.0;
        from_start_ms[i] = rel_ms;
        from_start_s[i] = double(rel_ms) / 1000.0;
        sample_index[i] = std::int64_t(i) + 1;
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld", (long long)(rel_ms / 3'600'000),
                      (long long)(rel_ms / 60'000 % 60), (long long)(rel_ms / 1000 % 60), (long long)(rel_ms % 1000));
        rel.add_text(buf);
    }
    std::vector<Column> cols;
    cols.push_back(Column::integers("Time_ms", std::move(time_ms)));
    cols.push_back(Column::floats("Time_s", std::move(time_s)));
    cols.push_back(Column::integers("Time_from_start_ms", std::move(from_start_ms)));
    cols.push_back(Column::floats("Time_from_start_s", std::move(from_start_s)));
    cols.push_back(rel.finish("Time_rel"));
    cols.push_back(Column::integers("SampleIndex", std::move(sample_index)));
    for (std::size_t c = 0; c < std::size(CHANNELS); ++c) {
        std::vector<double> v(ROWS);
        for (std::size_t i = 0; i < ROWS; ++i) v[i] = 10.0 * double(c + 1) + std::sin(double(i) * 1e-3 * double(c + 1));
        cols.push_back(Column::floats(CHANNELS[c], std::move(v)));
    }
    return std::make_shared<const Dataset>(std::move(cols));
}

// The whole-range view on Time_from_start_s, as the active view gives it.
const ActiveView& log_view() {
    static const ActiveView view = [] {
        ActiveView v;
        v.source = log_dataset();
        v.rows.resize(ROWS);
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
    s.normal_scope_text = "alle Spalten";
    s.points = 200;
    run(state, s, {CHANNELS[0], CHANNELS[1]});
}

void BM_TransposedPlotColumns1000(benchmark::State& state) {
    TableSettings s;
    s.mode_text = "transponiert";
    s.transpose_scope_text = "nur Diagrammwerte";
    s.points = 1000;
    run(state, s, {CHANNELS[0], CHANNELS[1]});
}

void BM_TransposedAllColumns1000(benchmark::State& state) {
    TableSettings s;
    s.mode_text = "transponiert";
    s.transpose_scope_text = "alle Spalten";
    s.points = 1000;
    run(state, s, {});
}

} // namespace

BENCHMARK(BM_NormalAllColumns200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposedPlotColumns1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposedAllColumns1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
