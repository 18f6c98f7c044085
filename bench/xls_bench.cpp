// Loading a legacy workbook of 60,000 rows x 10 columns (a date-time column
// and nine measurements) through the workbook reader. The input is written by
// tests/data/xls/make_fixtures.py --bench into VELTARO_BENCH_DATA or
// /tmp/bench-data; when it is missing the benchmark writes it first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/data/ExcelLoader.h"

namespace {

std::string bench_dir() {
    const char* dir = std::getenv("VELTARO_BENCH_DATA");
    return dir && *dir ? dir : "/tmp/bench-data";
}

// The generator sits beside the test fixtures of this source tree.
std::string generator() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/xls/make_fixtures.py").string();
}

void BM_LoadWideXls(benchmark::State& state) {
    const std::string path = bench_dir() + "/wide.xls";
    if (!std::filesystem::exists(path)) {
        const std::string command = "/usr/bin/python3 '" + generator() + "' --bench '" + bench_dir() + "'";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(path)) {
            state.SkipWithError(("missing " + path + " and it could not be written (needs python3-xlwt): " + command).c_str());
            return;
        }
    }
    veltaro::Translator t;
    std::size_t rows = 0, columns = 0;
    for (auto _ : state) {
        veltaro::LoadedFile f = veltaro::ExcelLoader::load_excel(path, t);
        rows = f.data.row_count();
        columns = f.data.column_count();
        benchmark::DoNotOptimize(f);
    }
    state.counters["rows"] = double(rows);
    state.counters["columns"] = double(columns);
}
BENCHMARK(BM_LoadWideXls)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
