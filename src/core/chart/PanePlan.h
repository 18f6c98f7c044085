#pragma once
// What each pane of the chart draws: the rule that turns the chart model and a
// redraw's curves into the curves, colours, axis titles and legend entries of
// every pane, shared by the window and the command line.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/ChartModel.h"

namespace veltaro {

// How a curve's line is stroked: the current file's solid, each comparison run its own pattern.
enum class LineDash { Solid, Dash, Dot, DashDot, DashDotDot };

// The pattern of run `run` (0: the current file, solid); the patterns start over after four runs.
LineDash run_dash(std::size_t run);
// "solid", "dash", "dot", "dashdot", "dashdotdot".
std::string_view line_dash_name(LineDash dash);

struct PaneCurve {
    std::string channel;
    AxisSide side = AxisSide::Left;
    std::string colour;  // #rrggbb
    // The curve's place in the redraw's drawing order (what its colour follows).
    std::size_t series = 0;
    // Whose curve it is: 0 the current file, k the k-th comparison run.
    std::size_t run = 0;
    std::string run_label{};      // empty for the current file
    double offset_seconds = 0.0;  // the run's offset (RunAlignment.h)
    LineDash dash = LineDash::Solid;

    bool operator==(const PaneCurve&) const = default;
    // The legend's text: the channel for the current file, "RUN: channel (+1.5 s)" for a run.
    std::string legend_text() const;
};

// A comparison run as the panes draw it: its label, its offset and the drawn
// channels it has (in drawing order; run_channels).
struct PlannedRun {
    std::string label;
    double offset_seconds = 0.0;
    std::vector<std::string> channels;
};

struct PanePlan {
    // The pane's curves in the redraw's drawing order; the legend lists them so.
    std::vector<PaneCurve> curves;
    std::string left_title;
    // The names of the curves on the right axis in drawing order, joined by
    // ", "; empty when none is there, and then the pane shows no right axis.
    std::string right_title;
    // Only the top pane carries the chart's title and only the lowest one the
    // X axis's tick labels and title: the panes share one X axis.
    bool chart_title = false;
    bool x_axis_labels = false;

    bool operator==(const PanePlan&) const = default;
    // The legend entries: the curves' legend texts in order.
    std::vector<std::string> legend() const;
    // The channels of run `run`'s curves in this pane, in order.
    std::vector<std::string> channels_of(std::size_t run) const;
};

// One plan per pane of `model`, top first. `drawn` are the redraw's curves in
// drawing order (ChartPlan::drawn); each goes to the pane that holds it, one
// that no pane holds to the top pane on the left axis. A curve's colour is
// that of its place in `drawn`, whatever its pane, so moving it keeps its
// colour; with one pane this is the one-chart drawing exactly. `left_title` is
// every pane's left axis title. Each of `runs` (run 1, 2, ...) draws its
// channels right after the current file's curve of the same channel, in the
// same pane, on the same side and in the same colour, with the run's dash
// pattern; with no runs the plans are exactly those of the current file. Never fails.
std::vector<PanePlan> plan_panes(const ChartModel& model, const std::vector<std::string>& drawn,
                                 const std::string& left_title, std::span<const PlannedRun> runs = {});

} // namespace veltaro
