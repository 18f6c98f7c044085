// The window's own figures, measured in the real window (offscreen) from the
// input event to the end of the paint that shows the result, printed as
// "NAME VALUE UNIT" lines:
//   open_to_chart_wide_csv   s   open call to the painted first chart (wide.csv)
//   open_to_stored_wide_csv  s   open call to the painted status of the committed store
//   max_frozen_wide_csv      ms  longest lateness of a 10 ms timer during that load
//   hover_frame_1m4          ms  pointer move to the painted readout (median)
//   redraw_frame_1m4         ms  a click in the Y list to the painted chart (median)
//   zoom_frame_1m4           ms  a wheel step to the painted chart, range, table and overview (median)
//   channel_add_frame_1m4    ms  a derived channel's dialog accepted to the painted chart with it (median)
//   open_to_chart_10m_csv    s   open call to the painted first chart, 10,000,000 rows
//   follow_append_cpu_pct    %   a copy of wide.csv followed while 100 rows a second are appended
//                 for five seconds: the process's CPU time over that span, in % of one core
// and the same over a time line that starts again (recordings one after the
// other in one file, drawn in row order):
//   max_frozen_restart_csv, hover_frame_1m4_restart, redraw_frame_1m4_restart,
//   zoom_frame_1m4_restart   1,000,000 rows, two recordings
//   open_to_chart_10m_restart_csv  10,000,000 rows, ten recordings, opened over
//                 the 10,000,000-row file, and max_frozen_10m_restart_over_10m_csv
// Inputs: VELTARO_BENCH_WIDE_CSV (else wide.csv in the bench data folder),
// VELTARO_BENCH_10M_CSV (else 10m/wide.csv there), VELTARO_BENCH_RESTART_CSV
// (else restart/wide.csv) and VELTARO_BENCH_10M_RESTART_CSV (else
// 10m-restart/wide.csv); a missing file skips its figures.
// Usage: window_figures [--only open|interactions|hover|redraw|zoom|channel|follow|10m|restart|10m-restart]
//        window_figures --only restart-hover|restart-redraw|restart-zoom  (more steps, to profile)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <qcustomplot.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchData.h"
#include "ui/Dialogs.h"
#include "ui/VeltaroApp.h"
#include "ui/ControlsPanel.h"
#include "ui/TopBar.h"
#include "ui/YListWidget.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/ChartTab.h"

using namespace veltaro;

namespace {

const char* const CURVES[] = {"Spannung (V)", "Strom (A)", "Höhe (m)", "Drehzahl"};

double now_ms() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Errors are printed; every other dialog is answered with no.
class BenchDialogs : public ui::Dialogs {
public:
    QString open_path;
    QString open_file(QWidget*, const QString&, const std::vector<ui::FileFilter>&, const QString&) override {
        return open_path;
    }
    QString save_file(QWidget*, const QString&, const std::vector<ui::FileFilter>&, const QString&, const QString&,
                      const QString&) override {
        return {};
    }
    void info(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString& text) override { report(text); }
    void error(QWidget*, const QString&, const QString& text) override { report(text); }
    bool ask_yes_no(QWidget*, const QString&, const QString&) override { return false; }
    // The channel dialog's answer; none: cancelled.
    std::optional<ChannelDefinition> channel;
    std::optional<ChannelDefinition> edit_channel(QWidget*, const ui::ChannelDialogSetup&, const Translator&) override {
        return channel;
    }
    bool error_offering_settings(QWidget*, const QString&, const QString& text, const QString&) override {
        report(text);
        return false;
    }
    std::optional<ImportSettings> import_settings(QWidget*, const ui::ImportSettingsOffer&, const Translator&) override {
        return std::nullopt;
    }
    std::optional<RunAlignment> align_run(QWidget*, const ui::RunAlignmentSetup&, const Translator&) override {
        return std::nullopt;
    }
    std::optional<ui::AxisRangeChoice> axis_range(QWidget*, const ui::AxisRangeOffer&, const Translator&) override {
        return std::nullopt;
    }

private:
    static void report(const QString& text) { std::cerr << "window_figures: " << text.toStdString() << "\n"; }
};

// Times the end of every widget paint: the paint is run inside the filter, so
// the clock reads after the widget has drawn. After each paint `after_paint` runs.
class PaintClock : public QObject {
public:
    double last_paint_end = 0;
    std::map<const QObject*, double> painted_at;
    std::function<void(const QObject* painted)> after_paint;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || watched == delivering_) return false;
        // Delivered again on the full route (a scroll area paints its viewport
        // through its own filter), this filter passing it through this time.
        const QObject* outer = delivering_;
        delivering_ = watched;
        QCoreApplication::sendEvent(watched, event);
        delivering_ = outer;
        last_paint_end = now_ms();
        painted_at[watched] = last_paint_end;
        if (after_paint) after_paint(watched);
        return true;
    }
    bool painted_since(const QObject* widget, double t) const {
        auto it = painted_at.find(widget);
        return it != painted_at.end() && it->second >= t;
    }

private:
    const QObject* delivering_ = nullptr;
};

PaintClock* paint_clock = nullptr;

// The lateness of a 10 ms timer: how long the event loop did not run.
class FreezeMeter {
public:
    FreezeMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            double t = now_ms();
            worst_ = std::max(worst_, t - last_ - 10.0);
            last_ = t;
        });
    }
    void start() {
        worst_ = 0;
        last_ = now_ms();
        timer_.start();
    }
    // The worst lateness, including the time since the last tick.
    double stop() {
        timer_.stop();
        return std::max(worst_, now_ms() - last_ - 10.0);
    }

private:
    QTimer timer_;
    double last_ = 0, worst_ = 0;
};

// Runs the event loop until `done` holds after a paint (given what was
// painted), or `limit_ms` passed.
bool run_until_painted(const std::function<bool(const QObject* painted)>& done, double limit_ms) {
    QEventLoop loop;
    bool met = false;
    paint_clock->after_paint = [&](const QObject* painted) {
        if (!met && done(painted)) {
            met = true;
            loop.quit();
        }
    };
    QTimer::singleShot(int(limit_ms), &loop, &QEventLoop::quit);
    loop.exec();
    paint_clock->after_paint = nullptr;
    return met;
}

// Runs the event loop until `done` holds and the loop has gone twice round
// without painting; the time of the last paint since `t0`, or nullopt.
std::optional<double> frame_after(double t0, const std::function<bool()>& done, double limit_ms = 5000) {
    QEventLoop loop;
    int quiet_rounds = 0;
    double seen_paint = paint_clock->last_paint_end;
    QTimer idle;
    idle.setInterval(0);
    QObject::connect(&idle, &QTimer::timeout, [&] {
        bool painted = paint_clock->last_paint_end != seen_paint;
        seen_paint = paint_clock->last_paint_end;
        quiet_rounds = painted || !done() ? 0 : quiet_rounds + 1;
        if (quiet_rounds >= 2) loop.quit();
    });
    idle.start();
    QTimer::singleShot(int(limit_ms), &loop, &QEventLoop::quit);
    loop.exec();
    if (quiet_rounds < 2 || paint_clock->last_paint_end < t0) return std::nullopt;
    return paint_clock->last_paint_end - t0;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print(const char* name, double value, const char* unit) { std::printf("%s %.3f %s\n", name, value, unit); }

// A window on its own temporary history, removed with it.
struct BenchWindow {
    std::filesystem::path dir;
    std::shared_ptr<BenchDialogs> dialogs = std::make_shared<BenchDialogs>();
    std::unique_ptr<ui::VeltaroApp> app;

    BenchWindow() {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("veltaro-window-figures-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{(dir / "veltaro.db").string(), dialogs});
        app->show();
        // The start-up maximizing comes first; the figures are taken at a desktop's size.
        QTest::qWait(150);
        app->setWindowState(Qt::WindowNoState);
        app->resize(1600, 950);
        frame_after(now_ms(), [] { return true; });
    }
    ~BenchWindow() {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // ---- what the figures need of the window ----
    QCustomPlot* plot() const { return app->chart_tab->plot; }
    QString status() const { return app->top_bar->status_label->text(); }
    bool chart_drawn() const { return plot()->graphCount() + plot()->plottableCount() > 0; }
    bool stored() const { return status().contains(" | SQLite-Tabelle: "); }
    bool readout_shown() const { return app->chart().readout().shown(); }
    void open(const QString& path) {
        dialogs->open_path = path;
        app->open_data_file();
    }
    void select_curves() {
        std::vector<int> rows;
        for (int i = 0; i < app->controls->y_list->count(); ++i)
            for (const char* name : CURVES)
                if (app->controls->y_list->item(i)->text().trimmed() == QString::fromUtf8(name)) rows.push_back(i);
        app->controls->y_list->set_selected_rows(rows);
        app->_on_axis_or_selection_change();
    }
    QListWidget* y_list() const { return app->controls->y_list; }
};

struct OpenFigures {
    double to_chart_s = -1, to_stored_s = -1, max_frozen_ms = -1;
};

OpenFigures open_file(BenchWindow& w, const std::string& path, bool wait_for_store) {
    OpenFigures f;
    FreezeMeter freeze;
    double chart_at = -1;
    // The first paint of the plot once it holds curves.
    auto chart_painted = [&](const QObject* painted) {
        if (chart_at < 0 && painted == w.plot() && w.chart_drawn()) chart_at = paint_clock->last_paint_end;
        return chart_at >= 0;
    };
    freeze.start();
    double t0 = now_ms();
    w.open(QString::fromStdString(path));
    if (!run_until_painted(chart_painted, 120'000)) {
        std::cerr << "window_figures: no chart for " << path << "; status: " << w.status().toStdString() << "\n";
        return f;
    }
    f.to_chart_s = (chart_at - t0) / 1000.0;
    if (wait_for_store) {
        double stored_at = -1;
        auto stored_painted = [&](const QObject* painted) {
            if (stored_at < 0 && painted == w.app->top_bar->status_label && w.stored())
                stored_at = paint_clock->last_paint_end;
            return stored_at >= 0;
        };
        // A store may have ended with the paint that showed the chart.
        if (w.stored()) stored_at = paint_clock->painted_at[w.app->top_bar->status_label];
        if (stored_at >= 0 || run_until_painted(stored_painted, 120'000)) f.to_stored_s = (stored_at - t0) / 1000.0;
        else std::cerr << "window_figures: the store did not finish; status: " << w.status().toStdString() << "\n";
    }
    f.max_frozen_ms = freeze.stop();
    return f;
}

void open_figures(const std::string& wide) {
    // The first run warms the file cache and the libraries; the second is reported.
    { BenchWindow warm; open_file(warm, wide, true); }
    BenchWindow w;
    OpenFigures f = open_file(w, wide, true);
    print("open_to_chart_wide_csv", f.to_chart_s, "s");
    print("open_to_stored_wide_csv", f.to_stored_s, "s");
    print("max_frozen_wide_csv", f.max_frozen_ms, "ms");
}

// Pointer moves across the plot area; `steps` of them, the median reported.
void hover_figure(BenchWindow& w, int steps, const std::string& suffix) {
    QCustomPlot* plot = w.plot();
    QRect area = plot->axisRect()->rect();
    std::vector<double> hover;
    for (int step = 0; step < steps; ++step) {
        QPoint pos(area.left() + 20 + (step * 37) % (area.width() - 40), area.center().y() + (step % 5) * 20);
        double t0 = now_ms();
        QCoreApplication::postEvent(plot, new QMouseEvent(QEvent::MouseMove, QPointF(pos), QPointF(plot->mapToGlobal(pos)),
                                                          Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        if (auto ms = frame_after(t0, [&] { return w.readout_shown() && paint_clock->painted_since(plot, t0); }))
            hover.push_back(*ms);
    }
    QCoreApplication::postEvent(plot, new QEvent(QEvent::Leave));
    frame_after(now_ms(), [] { return true; });
    print(("hover_frame_1m4" + suffix).c_str(), median(hover), "ms");
}

// The last of the four curves off and on again, a click each.
void redraw_figure(BenchWindow& w, int steps, const std::string& suffix) {
    QCustomPlot* plot = w.plot();
    std::vector<double> redraw;
    QListWidget* list = w.y_list();
    int last_row = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == QString::fromUtf8(CURVES[3])) last_row = i;
    for (int step = 0; step < steps && last_row >= 0; ++step) {
        int expected = step % 2 == 0 ? 3 : 4;
        QRect item = list->visualItemRect(list->item(last_row));
        double t0 = now_ms();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        if (auto ms = frame_after(t0, [&] { return plot->plottableCount() == expected && paint_clock->painted_since(plot, t0); }))
            redraw.push_back(*ms);
    }
    print(("redraw_frame_1m4" + suffix).c_str(), median(redraw), "ms");
}

// Wheel steps in and out again at the middle of the plot.
void zoom_figure(BenchWindow& w, int steps, const std::string& suffix) {
    QCustomPlot* plot = w.plot();
    QPointF pos = plot->axisRect()->rect().center();
    std::vector<double> zoom;
    for (int step = 0; step < steps; ++step) {
        int delta = step % 2 == 0 ? 120 : -120;
        double t0 = now_ms();
        QCoreApplication::postEvent(plot, new QWheelEvent(pos, plot->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                                                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        if (auto ms = frame_after(t0, [&] { return paint_clock->painted_since(plot, t0); })) zoom.push_back(*ms);
    }
    print(("zoom_frame_1m4" + suffix).c_str(), median(zoom), "ms");
}

// A channel of two of the four curves added (the dialog answered at once)
// and deleted again.
void channel_figure(BenchWindow& w, int steps) {
    QCustomPlot* plot = w.plot();
    std::vector<double> added;
    for (int step = 0; step < steps; ++step) {
        w.dialogs->channel = ChannelDefinition{"Leistung", "[Spannung (V)] * [Strom (A)]"};
        double t0 = now_ms();
        w.app->add_channel();
        if (auto ms = frame_after(t0, [&] { return plot->plottableCount() == 5 && paint_clock->painted_since(plot, t0); }))
            added.push_back(*ms);
        w.app->delete_channel("Leistung");
        frame_after(now_ms(), [&] { return plot->plottableCount() == 4; });
    }
    print("channel_add_frame_1m4", median(added), "ms");
}

// The interactions at 1,000,000 rows and four curves; `which` is "interactions"
// for all three or one of "hover", "redraw", "zoom" (with more steps, to profile).
// `suffix` ends the figures' names; with one, the open's freeze is reported too.
void interaction_figures(const std::string& path, const std::string& which, const std::string& suffix = "") {
    BenchWindow w;
    OpenFigures opened = open_file(w, path, true);
    if (opened.to_chart_s < 0) return;
    if (!suffix.empty()) print(("max_frozen" + suffix + "_csv").c_str(), opened.max_frozen_ms, "ms");
    w.select_curves();
    frame_after(now_ms(), [] { return true; });
    const bool all = which == "interactions";
    const int more = all ? 1 : 10;
    if (all || which == "hover") hover_figure(w, 40 * more, suffix);
    if (all || which == "redraw") redraw_figure(w, 10 * more, suffix);
    if (all || which == "zoom") zoom_figure(w, 20 * more, suffix);
    if (suffix.empty() && (all || which == "channel")) channel_figure(w, 10 * more);
}

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void follow_figure(const std::string& wide) {
    BenchWindow w;
    const std::filesystem::path copy = w.dir / "followed.csv";
    std::filesystem::copy_file(wide, copy);
    if (open_file(w, copy.string(), true).to_chart_s < 0) return;
    w.select_curves();
    frame_after(now_ms(), [] { return true; });
    w.app->set_following(true);
    while (w.app->busy()) QTest::qWait(50);
    frame_after(now_ms(), [] { return true; });
    // The file's last record, appended again and again.
    std::string last;
    {
        std::ifstream in(copy, std::ios::binary);
        in.seekg(-4096, std::ios::end);
        std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tail.pop_back();
        last = tail.substr(tail.find_last_of('\n') + 1) + "\n";
    }
    const std::size_t rows_before = w.app->load_flow().file_data()->row_count();
    const double wall0 = now_ms(), cpu0 = process_cpu_ms();
    for (int tick = 0; tick < 50; ++tick) {
        {
            std::ofstream out(copy, std::ios::binary | std::ios::app);
            for (int i = 0; i < 10; ++i) out << last;
        }
        QTest::qWait(100);
    }
    // The last rows shown, then the span ends.
    const bool all_shown =
        QTest::qWaitFor([&] { return w.app->load_flow().file_data()->row_count() == rows_before + 500; }, 3000);
    const double cpu = process_cpu_ms() - cpu0, wall = now_ms() - wall0;
    if (!all_shown)
        std::cerr << "window_figures: the appended rows were not all shown\n";
    print("follow_append_cpu_pct", 100.0 * cpu / wall, "%");
}

void ten_million_figures(const std::string& path, const char* name) {
    BenchWindow w;
    OpenFigures f = open_file(w, path, false);
    print(name, f.to_chart_s, "s");
}

// The restarting file opened over the ascending one, as a user opens one
// big file after another: the old data are given up meanwhile. The first
// file's store ends before, so the figures are the second open's own.
void replace_figures(const std::string& first, const std::string& second) {
    BenchWindow w;
    if (open_file(w, first, true).to_stored_s < 0) return;
    OpenFigures f = open_file(w, second, false);
    print("open_to_chart_10m_restart_csv", f.to_chart_s, "s");
    print("max_frozen_10m_restart_over_10m_csv", f.max_frozen_ms, "ms");
}

std::string input(const char* variable, const std::string& fallback) {
    const char* v = std::getenv(variable);
    std::string path = v && *v ? v : bench::bench_file(fallback);
    if (std::filesystem::exists(path)) return path;
    std::cerr << "window_figures: missing " << path << " (bench/run.sh generates it); its figures are skipped\n";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    std::string only = argc > 2 && std::string(argv[1]) == "--only" ? argv[2] : "";
    PaintClock clock;
    paint_clock = &clock;
    qapp.installEventFilter(&clock);
    std::string wide = input("VELTARO_BENCH_WIDE_CSV", "wide.csv");
    std::string ten_million = input("VELTARO_BENCH_10M_CSV", "10m/wide.csv");
    std::string restart = input("VELTARO_BENCH_RESTART_CSV", "restart/wide.csv");
    std::string ten_million_restart = input("VELTARO_BENCH_10M_RESTART_CSV", "10m-restart/wide.csv");
    if (!wide.empty() && (only.empty() || only == "open")) open_figures(wide);
    for (const char* part : {"interactions", "hover", "redraw", "zoom", "channel"})
        if (!wide.empty() && (only.empty() ? part == std::string("interactions") : only == part))
            interaction_figures(wide, part);
    if (!wide.empty() && (only.empty() || only == "follow")) follow_figure(wide);
    if (!ten_million.empty() && (only.empty() || only == "10m")) ten_million_figures(ten_million, "open_to_chart_10m_csv");
    if (!restart.empty() && (only.empty() || only == "restart")) interaction_figures(restart, "interactions", "_restart");
    for (const char* part : {"hover", "redraw", "zoom"})
        if (!restart.empty() && only == "restart-" + std::string(part)) interaction_figures(restart, part, "_restart");
    if (!ten_million.empty() && !ten_million_restart.empty() && (only.empty() || only == "10m-restart"))
        replace_figures(ten_million, ten_million_restart);
    std::fflush(stdout);
    return 0;
}
