#pragma once
// Where the generated benchmark inputs lie, and the loop that times a reader on one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace veltaro::bench {

// VELTARO_BENCH_DATA, else /tmp/bench-data.
inline std::string bench_data_dir() {
    const char* dir = std::getenv("VELTARO_BENCH_DATA");
    return dir && *dir ? dir : "/tmp/bench-data";
}

inline std::string bench_file(const std::string& name) { return (std::filesystem::path(bench_data_dir()) / name).string(); }

// False, with the benchmark skipped and `remedy` shown, when `path` is not there.
inline bool input_present(benchmark::State& state, const std::string& path, const std::string& remedy) {
    if (std::filesystem::exists(path)) return true;
    state.SkipWithError(("missing " + path + ": " + remedy).c_str());
    return false;
}

// Runs `load` (giving a LoadedFile) each iteration; the counters give the table's size.
template <class Load>
void time_loading(benchmark::State& state, Load load) {
    std::size_t rows = 0, columns = 0;
    for (auto _ : state) {
        auto f = load();
        rows = f.data.row_count();
        columns = f.data.column_count();
        benchmark::DoNotOptimize(f);
    }
    state.counters["rows"] = double(rows);
    state.counters["columns"] = double(columns);
}

} // namespace veltaro::bench
