// The export writers on a table shaped like a JETI log of 1,000,000 rows:
// time columns, a relative-time text, a sample index and six channels that
// are missing before their first report and now and then.
//   build/bin/writer_bench [--benchmark_filter=Csv]
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "BenchDatasets.h"
#include "core/data/TableWriter.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;

Dataset jeti_shaped() {
    std::vector<Column> cols = bench::log_time_columns(ROWS);
    std::vector<std::vector<double>> channels(6, std::vector<double>(ROWS));
    std::uint64_t noise = 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = 0; i < ROWS; ++i) {
        for (std::size_t c = 0; c < channels.size(); ++c) {
            noise ^= noise << 13; noise ^= noise >> 7; noise ^= noise << 17;
            bool missing = i < 50 * (c + 1) || (i + c * 37) % 997 == 0;
            // Sensor values carry a few decimals, as the log writes them.
            double v = std::round((double(c + 1) * 3.7 + double(noise % 10'000) / 1000.0) * 100.0) / 100.0;
            channels[c][i] = missing ? std::nan("") : v;
        }
    }
    const char* names[] = {"Rx | U Rx (V)", "Rx | A1", "Rx | A2", "Rx | Q (%)", "MUI | I (A)", "MUI | U (V)"};
    for (std::size_t c = 0; c < channels.size(); ++c) cols.push_back(Column::floats(names[c], std::move(channels[c])));
    return Dataset(std::move(cols));
}

const Dataset& table() {
    static const Dataset d = jeti_shaped();
    return d;
}

void write(benchmark::State& state, const char* name) {
    const Dataset& d = table();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "veltaro-writer-bench";
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    Translator t("en");
    for (auto _ : state) write_table(d, path, t, "bench");
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove_all(dir);
}

void BM_WriteCsv(benchmark::State& state) { write(state, "jeti.csv"); }
void BM_WriteXlsx(benchmark::State& state) { write(state, "jeti.xlsx"); }

} // namespace

BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
