// Loading the generated flight log (gen_bench_data --which c) end to end:
// reading, decoding, the single pass, the Dataset, normalization and fill.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchData.h"
#include "core/data/LogTextLoader.h"

namespace {

void BM_LoadFlightLog(benchmark::State& state) {
    const std::string path = veltaro::bench::bench_file("flight.log");
    if (!veltaro::bench::input_present(state, path, "run gen_bench_data --which c --out <dir>")) return;
    veltaro::Translator t;
    veltaro::bench::time_loading(state, [&] { return veltaro::LogTextLoader::load_log(path, t); });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}

} // namespace

BENCHMARK(BM_LoadFlightLog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
