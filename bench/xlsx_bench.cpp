// Loading the generated wide.xlsx (100,000 rows x 10 columns) through the
// workbook reader, and listing its sheets. Inputs come from gen_bench_data (--which d); the folder is
// VELTARO_BENCH_DATA or /tmp/bench-data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "BenchData.h"
#include "core/data/ExcelLoader.h"

namespace {

// Resident memory in kB from /proc (Linux); 0 when unknown.
long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") { status >> value; return value; }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void BM_LoadWideXlsx(benchmark::State& state) {
    const std::string path = veltaro::bench::bench_file("wide.xlsx");
    if (!veltaro::bench::input_present(state, path, "run gen_bench_data --which d --out <dir>")) return;
    veltaro::Translator t;
    const long before = resident_kb();
    long peak_growth = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        veltaro::LoadedFile f = veltaro::ExcelLoader::load_excel(path, t);
        rows = f.data.row_count();
        peak_growth = std::max(peak_growth, resident_kb() - before);
        benchmark::DoNotOptimize(f);
    }
    state.counters["rows"] = double(rows);
    state.counters["rss_growth_MB"] = double(peak_growth) / 1024.0;
}
BENCHMARK(BM_LoadWideXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

// What offering the sheet choice costs: the sheet names alone, no sheet read.
void BM_ListWideXlsxSheets(benchmark::State& state) {
    const std::string path = veltaro::bench::bench_file("wide.xlsx");
    if (!veltaro::bench::input_present(state, path, "run gen_bench_data --which d --out <dir>")) return;
    veltaro::Translator t;
    for (auto _ : state) benchmark::DoNotOptimize(veltaro::ExcelLoader::sheet_names(path, t));
}
BENCHMARK(BM_ListWideXlsxSheets)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
