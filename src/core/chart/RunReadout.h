#pragma once
// The readout and the measurement cursors over comparison runs: each run's
// curves have X of their own (the run's X laid onto the chart), so they are
// read at their own rows nearest to where the pointer or a cursor stands on
// the chart's X, beside the current file's curves.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/chart/CursorMeasurement.h"
#include "core/chart/PointInfo.h"
#include "core/chart/ReadoutSearch.h"

namespace veltaro {

// One run's drawn curves as the searches see them: their X on the chart and
// the curves (named "RUN: channel"), one value per X position each.
struct PlottedRun {
    SharedX x;
    std::vector<PlottedCurve> curves;
};

// `current` (the readout of the current file's curves, none when it found
// nothing) with the runs' curves added. All curves: each run's values at its
// X position nearest to `pointer_x`, for a run whose X reaches that far
// (between its first and last X); the markers at the run's own X. The
// nearest point: a run's nearest point wins when it scores lower than the
// current one (find_nearest_plot_point's score). Never fails.
std::optional<PointInfo> readout_with_runs(std::optional<PointInfo> current, std::span<const PlottedRun> runs,
                                           bool all_series, bool datetime_axis, double pointer_x, double pointer_y,
                                           double x_span, double y_span, std::span<const PlottedCurve> current_curves);

// One run's cursor reading: the run's rows nearest to the cursors' X, and
// its shown curves there; none when the run has no usable X.
std::optional<CursorReading> read_run_cursors(const PlottedRun& run, bool datetime_axis, double x_a, double x_b);

// The cursor table (cursor_table) with the runs' rows after the current
// file's, one per run and shown curve, and two more columns: each run
// curve's value at A and at B minus the current file's curve of the same
// channel there (empty for the current file's rows, and where either is
// missing). `channels[r][k]` is the channel of run r's k-th reading. Without
// runs it is cursor_table exactly.
std::vector<std::vector<std::string>> cursor_table_with_runs(
    const CursorReading& reading, std::span<const CursorReading> runs,
    std::span<const std::vector<std::string>> channels, const std::string& x_label, bool datetime_axis,
    const Translator& t);

} // namespace veltaro
