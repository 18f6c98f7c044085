// Reading the generated wide CSV (gen_data.py --which a: 1,000,000 rows, ";",
// decimal commas, date and time texts) end to end through the CSV reader:
// decoding, separator detection, the parallel parse, the typed columns and
// their normalization. Bytes per second are the file's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchData.h"
#include "core/data/CSVLoader.h"

namespace {

void BM_ParseWideCsv(benchmark::State& state) {
    const std::string path = veltaro::bench::bench_file("wide.csv");
    if (!veltaro::bench::input_present(state, path, "run gen_data.py --which a --out <dir>")) return;
    veltaro::Translator t;
    veltaro::bench::time_loading(state, [&] { return veltaro::CSVLoader::load_csv(path, t); });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}

} // namespace

BENCHMARK(BM_ParseWideCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

BENCHMARK_MAIN();
