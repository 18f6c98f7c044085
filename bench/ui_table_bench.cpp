// A table refresh in the real window (offscreen) over the generated flight log
// of 1,000,000 time stamps (gen_bench_data --which c --rows 4000000): the active
// view, the sampling and the rows into the table widget. The log is read from
// VELTARO_BENCH_LOG, else /tmp/bench-table/flight.log.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "core/data/LogTextLoader.h"
#include "ui/VeltaroApp.h"
#include "ui/table/TableTab.h"

using namespace veltaro;

namespace {

std::string log_path() {
    const char* path = std::getenv("VELTARO_BENCH_LOG");
    return path && *path ? path : "/tmp/bench-table/flight.log";
}

struct Window {
    std::filesystem::path dir;
    std::unique_ptr<ui::VeltaroApp> app;
    std::size_t rows = 0;
};

// One window for all runs: the log is read once and made current without
// storing it in the (temporary) history.
Window& window() {
    static Window w = [] {
        Window out;
        out.dir = std::filesystem::temp_directory_path() / ("veltaro-ui-table-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(out.dir);
        out.app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{(out.dir / "veltaro.db").string(), nullptr});
        const std::string path = log_path();
        if (!std::filesystem::exists(path)) return out;
        LoadedFile loaded = LogTextLoader::load_log(path, out.app->translator());
        out.rows = loaded.data.row_count();
        out.app->_apply_loaded_dataframe(std::move(loaded.data), path, std::move(loaded.meta), false, false);
        // The table in front, as the user looks at it.
        out.app->show();
        out.app->notebook->setCurrentWidget(out.app->table_tab);
        QApplication::processEvents();
        return out;
    }();
    return w;
}

void refresh(benchmark::State& state, bool transposed, int points, int transpose_scope = 0) {
    Window& w = window();
    if (!w.app->has_data()) {
        state.SkipWithError(("missing " + log_path() + ": run gen_bench_data --which c --rows 4000000").c_str());
        return;
    }
    ui::TableTab* tab = w.app->table_tab;
    tab->mode_combo->setCurrentIndex(transposed ? 1 : 0);
    tab->points_combo->setCurrentText(QString::number(points));
    tab->transpose_scope_combo->setCurrentIndex(transpose_scope);
    for (auto _ : state) w.app->_refresh_active_table();
    state.counters["dataset_rows"] = double(w.rows);
    state.counters["table_rows"] = double(tab->tree->model()->rowCount());
    state.counters["table_columns"] = double(tab->tree->model()->columnCount());
}

void BM_NormalRefresh200(benchmark::State& state) { refresh(state, false, 200); }
void BM_TransposedRefresh1000(benchmark::State& state) { refresh(state, true, 1000); }
// Every column of the log turned: the widest transposed table.
void BM_TransposedAllColumns1000(benchmark::State& state) { refresh(state, true, 1000, 2); }

} // namespace

BENCHMARK(BM_NormalRefresh200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposedRefresh1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposedAllColumns1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Window& w = window();
    w.app.reset();
    std::filesystem::remove_all(w.dir);
    return 0;
}
