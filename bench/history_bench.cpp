// Storing and reloading a measurement table of the size of wide.csv
// (1,000,000 rows: Datum texts, Uhrzeit times of day, Time_s, eight measurements).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchDatasets.h"
#include "core/history/DataRepository.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;

const Dataset& dataset() {
    static const Dataset d = bench::wide_dataset(ROWS);
    return d;
}

std::filesystem::path bench_dir() {
    auto dir = std::filesystem::temp_directory_path() / "veltaro-history-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_SaveWide(benchmark::State& state) {
    const Dataset& d = dataset();
    Translator tr;
    for (auto _ : state) {
        state.PauseTiming();
        auto path = bench_dir() / "save.db";
        std::filesystem::remove(path);
        DataRepository repo(path.string(), tr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(repo.save_dataframe("/data/wide.csv", d));
    }
}

void BM_LoadWide(benchmark::State& state) {
    Translator tr;
    auto path = bench_dir() / "load.db";
    std::filesystem::remove(path);
    DataRepository repo(path.string(), tr);
    std::string table = repo.save_dataframe("/data/wide.csv", dataset()).table_name;
    for (auto _ : state) {
        auto loaded = repo.load_import_dataframe(table);
        benchmark::DoNotOptimize(loaded.data.row_count());
    }
}

} // namespace

BENCHMARK(BM_SaveWide)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadWide)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_MAIN();
