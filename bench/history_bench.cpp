// Storing and reloading a measurement table of the size of wide.csv
// (1,000,000 rows: Datum and Uhrzeit texts, Time_s, eight measurements).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/history/DataRepository.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;

Dataset wide_dataset() {
    TextColumnBuilder datum, uhrzeit;
    datum.reserve(ROWS, ROWS * 10);
    uhrzeit.reserve(ROWS, ROWS * 8);
    std::vector<double> time_s(ROWS);
    std::vector<std::vector<double>> measures(8, std::vector<double>(ROWS));
    char buf[32];
    for (std::size_t r = 0; r < ROWS; ++r) {
        std::size_t seconds = r / 10; // ten rows per second, as the generated file has them
        std::snprintf(buf, sizeof buf, "%02zu.%02zu.2024", 1 + (seconds / 86400) % 28, std::size_t(5));
        datum.add_text(buf);
        std::snprintf(buf, sizeof buf, "%02zu:%02zu:%02zu", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
        uhrzeit.add_text(buf);
        time_s[r] = double(r) * 0.1;
        for (std::size_t m = 0; m < 8; ++m) measures[m][r] = std::round((std::sin(double(r) * 0.001 * double(m + 1)) * 100.0 + double(m)) * 1000.0) / 1000.0;
    }
    std::vector<Column> cols;
    cols.push_back(datum.finish("Datum"));
    cols.push_back(uhrzeit.finish("Uhrzeit"));
    cols.push_back(Column::floats("Time_s", std::move(time_s)));
    const char* names[] = {"Spannung (V)", "Strom (A)", "Temp (°C)", "Druck (hPa)", "Höhe (m)", "Drehzahl", "Leistung (W)", "Feuchte (%)"};
    for (std::size_t m = 0; m < 8; ++m) cols.push_back(Column::floats(names[m], std::move(measures[m])));
    return Dataset(std::move(cols));
}

const Dataset& dataset() {
    static const Dataset d = wide_dataset();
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
