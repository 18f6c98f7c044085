/*
 * Turns another file's data into a run that can be drawn beside the chart, and lays its X onto the
 * chart's. The time line candidates are found first, because the derived channels are computed on
 * a time line picked from them. For a redraw, the X becomes seconds, align_run decides an offset,
 * run_shift_seconds turns that into a shift, and the shifted seconds become plot units. Derived
 * channels depend on the time line, so they must match the chart's X label before lay_run reads
 * run.data.
 */
#include "core/chart/Run.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/channels/ChannelEvaluation.h"
#include "core/data/Values.h"
#include "core/timeline/ActiveViewBuilder.h"

namespace veltaro {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

} // namespace

Run make_run(std::shared_ptr<const Dataset> file_data, FileMeta meta, std::string label,
             const std::string& chart_x_label, const std::vector<ChannelDefinition>& definitions) {
    assert(file_data && "a run has data");
    Run run;
    run.meta = std::move(meta);
    run.label = std::move(label);
    run.file_data = std::move(file_data);
    // Must come before apply_run_channels, which reads both file_data and candidates to choose the
    // time line.
    run.candidates = prepare_timeline_candidates(*run.file_data);
    apply_run_channels(run, chart_x_label, definitions);
    return run;
}

void apply_run_channels(Run& run, const std::string& chart_x_label, const std::vector<ChannelDefinition>& definitions) {
    assert(run.file_data && "a run keeps its file's own data");
    if (definitions.empty()) {
        // Without definitions both pointers share one Dataset, and the empty channels_x makes
        // run_channels_on_time_line true for every chart label.
        run.data = run.file_data;
        run.channels_x.clear();
        return;
    }
    // Set before the callable below is handed over, since that reads it through `run`.
    run.channels_x = run_x_label(chart_x_label, run.candidates);
    // The time line's candidates are the file's own: a derived channel is never one.
    auto seconds = [&] {
        return channel_seconds(get_active_view(run.file_data, run.candidates, run.channels_x));
    };
    // Starts from file_data, not from the previous data, so channels of an earlier call cannot
    // pile up or serve as columns here.
    run.data = apply_channels(run.file_data, definitions, seconds).data;
}

bool run_channels_on_time_line(const Run& run, const std::string& chart_x_label) {
    return run.channels_x.empty() || run.channels_x == run_x_label(chart_x_label, run.candidates);
}

std::string unique_run_label(const std::string& file_name, const std::vector<std::string>& taken) {
    auto free = [&](const std::string& name) { return std::find(taken.begin(), taken.end(), name) == taken.end(); };
    if (free(file_name)) return file_name;
    // Ends after at most taken.size() + 1 tries, as the candidates all differ. With "a.csv" and
    // "a.csv (2)" taken, the result is "a.csv (3)".
    for (std::size_t n = 2;; ++n) {
        std::string candidate = file_name + " (" + std::to_string(n) + ")";
        if (free(candidate)) return candidate;
    }
}

std::string run_x_label(const std::string& chart_x_label, const TimelineCandidates& run_candidates) {
    if (run_candidates.find(chart_x_label)) return chart_x_label;
    return preselected_timeline(run_candidates);
}

RunRows run_rows(const Run& run, const std::string& chart_x_label) {
    assert(run.data && "a run has its data");
    RunRows out;
    out.view = get_active_view(run.data, run.candidates, run_x_label(chart_x_label, run.candidates));
    out.seconds = channel_seconds(out.view);
    return out;
}

PlotX run_plot_x(std::span<const double> run_seconds, double shift_seconds, bool chart_datetime) {
    auto numbers = std::make_shared<std::vector<double>>(run_seconds.size());
    // The shift is added while still in seconds, then the sum is divided: 43200 s shifted by 43200
    // s is day 1.0 on a date-time chart and 86400 on another.
    const double unit = chart_datetime ? SECONDS_PER_DAY : 1.0;
    std::transform(run_seconds.begin(), run_seconds.end(), numbers->begin(),
                   [&](double s) { return (s + shift_seconds) / unit; });
    PlotX x;
    x.ascending = is_ascending_finite(*numbers);
    x.full_xlim = finite_extent(*numbers);
    x.numbers = std::move(numbers);
    return x;
}

RunChannels run_channels(const Dataset& run_data, const std::vector<std::string>& drawn) {
    RunChannels out;
    for (const std::string& name : drawn) {
        // A column that exists but is not numeric counts as lacking, just like an absent one.
        const Column* column = run_data.find(name);
        const bool plottable = column && column->is_numeric();
        (plottable ? out.drawn : out.lacking).push_back(name);
    }
    return out;
}

LaidRun lay_run(const Run& run, const ActiveView& chart_view, std::span<const double> chart_seconds,
                const Translator& t) {
    assert(chart_view.source && chart_seconds.size() == chart_view.size() && "the chart's rows and their seconds");
    LaidRun out;
    RunRows rows = run_rows(run, chart_view.x_label);
    const AlignInput current{*chart_view.source, chart_seconds, chart_view.mode == "datetime"};
    const AlignInput own{*run.data, rows.seconds, rows.view.mode == "datetime"};
    out.aligned = align_run(run.alignment, current, own, run.label, t);
    out.offset_seconds = out.aligned.aligned ? out.aligned.offset_seconds : 0.0;
    // The shift puts the run's first finite X at offset_seconds after the chart's first one, so a
    // refused alignment with offset 0 makes both start together.
    const double shift = run_shift_seconds(out.offset_seconds, chart_seconds, rows.seconds);
    // The unit follows the chart's axis, not the run's own mode, because both are drawn on the
    // same axis.
    out.x = run_plot_x(rows.seconds, shift, current.datetime);
    // LaidRun keeps only the source and no row positions, so x[i] has to belong to row i of the
    // Dataset.
    assert(rows.view.size() == rows.view.source->row_count() && "a run's view holds every row in order");
    out.source = std::move(rows.view.source);
    return out;
}

void share_equal_x(PlotX& run_x, const PlotX& chart_x) {
    assert(run_x.numbers && chart_x.numbers && "both X have their numbers");
    const std::vector<double>& own = *run_x.numbers;
    const std::vector<double>& chart = *chart_x.numbers;
    if (run_x.numbers == chart_x.numbers || own.size() != chart.size()) return;
    double magnitude = 0;
    for (double x : chart)
        if (std::isfinite(x)) magnitude = std::max(magnitude, std::abs(x));
    // The tolerance is absolute and set by the largest value: around day 20000 it is 2e-8 days,
    // about 1.7 ms.
    const double apart = SAME_X_RELATIVE * magnitude;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const bool both_missing = std::isnan(own[i]) && std::isnan(chart[i]);
        // A NaN on one side only, or an infinity on both, makes the difference NaN or infinite;
        // the comparison is then false and the run keeps its own X.
        const bool close = std::abs(own[i] - chart[i]) <= apart;
        if (!both_missing && !close) return;
    }
    run_x = chart_x;
}

std::string offset_text(double seconds) {
    // A true minus sign, as the cursor table writes its differences.
    const bool negative = std::signbit(seconds) && seconds != 0.0;
    return (negative ? "\u2212" : "+") + format_g6(std::abs(seconds)) + " s";
}

} // namespace veltaro
