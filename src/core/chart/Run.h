#pragma once
// A comparison run: another file drawn into the chart beside the current one,
// its X laid onto the chart's X by its alignment. Run 0 is the current file;
// the table, the overview, the exports and the status follow it alone, the
// runs only add curves (the same channels by name) to the chart.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/ChannelDefinition.h"
#include "core/chart/ChartPlan.h"
#include "core/chart/RunAlignment.h"
#include "core/data/Dataset.h"
#include "core/data/FileMeta.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/TimelineCandidates.h"

namespace veltaro {

struct Run {
    // The file's Dataset with the derived channels it can compute; never null.
    std::shared_ptr<const Dataset> data;
    // The file's own data, from which the channels are computed again when
    // their definitions or the chart's time line change; never null.
    std::shared_ptr<const Dataset> file_data;
    FileMeta meta;
    TimelineCandidates candidates;
    // The file name, made unique among the runs and the current file.
    std::string label;
    RunAlignment alignment;
    // The run's own time line its derived channels were computed on
    // (run_x_label); empty while it has none.
    std::string channels_x;
};

// A file's own data (never null) and its FileMeta as a run labelled `label`,
// with the derived channels of `definitions` it can compute, on the time line
// it is drawn over beside a chart over `chart_x_label`; those it cannot are
// left out (its curves are then reported as lacking). The alignment is the
// default one. The data are shared, never copied.
Run make_run(std::shared_ptr<const Dataset> file_data, FileMeta meta, std::string label,
             const std::string& chart_x_label, const std::vector<ChannelDefinition>& definitions);

// Computes the run's derived channels again from its own data: those of
// `definitions` it can compute, on the time line it is drawn over beside a
// chart over `chart_x_label` (run_x_label), in place of the ones it had;
// none when `definitions` is empty. The file's columns stay shared. Never throws.
void apply_run_channels(Run& run, const std::string& chart_x_label, const std::vector<ChannelDefinition>& definitions);

// Whether the run's derived channels were computed on the time line it is
// drawn over beside a chart over `chart_x_label` (or it has none): else
// apply_run_channels must compute them again before it is drawn.
bool run_channels_on_time_line(const Run& run, const std::string& chart_x_label);

// `file_name` when no name in `taken` is it, else "NAME (2)", "NAME (3)", ...: the first free one.
std::string unique_run_label(const std::string& file_name, const std::vector<std::string>& taken);

// The time line a run is drawn over: the chart's own when the run has a
// candidate of that label, else the one the run would preselect.
std::string run_x_label(const std::string& chart_x_label, const TimelineCandidates& run_candidates);

// Every row of the run over that time line, and its X in seconds (channel_seconds).
struct RunRows {
    ActiveView view;
    std::vector<double> seconds;
};
RunRows run_rows(const Run& run, const std::string& chart_x_label);

// The run's X on the chart: each row's X in seconds moved by `shift_seconds`
// (run_shift_seconds), in the chart's plot units (day numbers when
// `chart_datetime`, seconds otherwise). Shared and ascending as a redraw's X.
PlotX run_plot_x(std::span<const double> run_seconds, double shift_seconds, bool chart_datetime);

// The selected channels a run can draw (numeric columns of its Dataset), in
// the order of `drawn`, and the ones it lacks.
struct RunChannels {
    std::vector<std::string> drawn;
    std::vector<std::string> lacking;
};
RunChannels run_channels(const Dataset& run_data, const std::vector<std::string>& drawn);

// A run laid onto a redraw's X: its rows, its alignment's outcome and its X
// on the chart. An alignment that cannot be applied (`aligned.aligned` false,
// `aligned.message` saying why) lays the run from the start.
struct LaidRun {
    // The run's data, every row of which its curves read in order (a run is
    // laid whole: no positions kept, which for millions of rows would be as
    // many numbers for nothing); their X on the chart is `x`.
    std::shared_ptr<const Dataset> source;
    AlignedRun aligned;
    double offset_seconds = 0.0;  // the offset drawn
    PlotX x;
};
// Lays `run` onto `chart_view` (every row of the current file over the
// chart's time line) whose X in seconds is `chart_seconds` (channel_seconds).
// Never throws; the run is only read.
LaidRun lay_run(const Run& run, const ActiveView& chart_view, std::span<const double> chart_seconds,
                const Translator& t);

// Gives `run_x` the chart's own X numbers in place of its own when the two
// are the same numbers, so that one X serves both (a run recorded at the
// current file's rate and laid from the start, say); else leaves it as it is.
// The same: as many, missing at the same rows, and each pair apart by no more
// than the rounding of laying a run (SAME_X_RELATIVE of the largest magnitude
// of the chart's X): a millionth of a millionth of the axis, which moves
// nothing drawn or written; its extent and order are then the chart's too.
// Both must have their numbers, which stay shared and immutable.
inline constexpr double SAME_X_RELATIVE = 1e-12;
void share_equal_x(PlotX& run_x, const PlotX& chart_x);

// A run's offset as the legend writes it: "+12.5 s", "−3 s", "+0 s" (%.6g).
std::string offset_text(double seconds);

} // namespace veltaro
