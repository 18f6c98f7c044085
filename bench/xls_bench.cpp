// Loading a legacy workbook of 60,000 rows x 10 columns (a date-time column
// and nine measurements) through the workbook reader, and listing its sheets. The input is written by
// tests/data/xls/make_fixtures.py --bench into VELTARO_BENCH_DATA or
// /tmp/bench-data; when it is missing the benchmark writes it first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "BenchData.h"
#include "core/data/ExcelLoader.h"

namespace {

// The generator sits beside the test fixtures of this source tree.
std::string generator() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/xls/make_fixtures.py").string();
}

// The benchmark's workbook, written first when it is missing; "" when it cannot be.
std::string wide_xls(benchmark::State& state) {
    const std::string path = veltaro::bench::bench_file("wide.xls");
    const std::string command = "/usr/bin/python3 '" + generator() + "' --bench '" + veltaro::bench::bench_data_dir() + "'";
    if (!std::filesystem::exists(path) && std::system(command.c_str()) != 0) std::cerr << "xls_bench: " << command << " failed\n";
    if (!veltaro::bench::input_present(state, path, "it could not be written (needs python3-xlwt): " + command)) return {};
    return path;
}

void BM_LoadWideXls(benchmark::State& state) {
    const std::string path = wide_xls(state);
    if (path.empty()) return;
    veltaro::Translator t;
    veltaro::bench::time_loading(state, [&] { return veltaro::ExcelLoader::load_excel(path, t); });
}
BENCHMARK(BM_LoadWideXls)->Unit(benchmark::kMillisecond)->Iterations(5);

// What offering the sheet choice costs: the workbook's own records, no sheet read.
void BM_ListWideXlsSheets(benchmark::State& state) {
    const std::string path = wide_xls(state);
    if (path.empty()) return;
    veltaro::Translator t;
    for (auto _ : state) benchmark::DoNotOptimize(veltaro::ExcelLoader::sheet_names(path, t));
}
BENCHMARK(BM_ListWideXlsSheets)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
