// Storing and reloading a measurement table of the size of wide.csv
// (1,000,000 rows: Datum texts, Uhrzeit times of day, Time_s, eight measurements),
// and naming the columns of a header whose names all sanitize to one base.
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

// Header names that all sanitize to "x", as 16,000 columns of a generated file did.
void BM_SanitizeOneBase(benchmark::State& state) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::size_t(state.range(0)); ++i) names.push_back("x" + std::string(i % 7 + 1, '?'));
    for (auto _ : state) {
        UsedColumnNames used;
        for (auto& n : names) benchmark::DoNotOptimize(sanitize_column_name(n, used));
    }
}

} // namespace

BENCHMARK(BM_SanitizeOneBase)->Arg(16'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveWide)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadWide)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_MAIN();
