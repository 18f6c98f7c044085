// Loading the generated flight log (gen_data.py --which c) end to end:
// reading, decoding, the single pass, the Dataset, normalization and fill.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/data/LogTextLoader.h"

namespace {

std::string flight_log_path() {
    const char* dir = std::getenv("VELTARO_BENCH_DATA");
    return (std::filesystem::path(dir && *dir ? dir : "/tmp/bench-data") / "flight.log").string();
}

void BM_LoadFlightLog(benchmark::State& state) {
    std::string path = flight_log_path();
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("missing " + path + ": run gen_data.py --which c --out <dir>").c_str());
        return;
    }
    veltaro::Translator t;
    std::size_t rows = 0, columns = 0;
    for (auto _ : state) {
        veltaro::LoadedFile f = veltaro::LogTextLoader::load_log(path, t);
        rows = f.data.row_count();
        columns = f.data.column_count();
        benchmark::DoNotOptimize(f);
    }
    state.counters["rows"] = double(rows);
    state.counters["columns"] = double(columns);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}

} // namespace

BENCHMARK(BM_LoadFlightLog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
