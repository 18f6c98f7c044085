/*
 * Works out how far after the current file's start a run's start is to be drawn, and converts that
 * offset into a shift of the run's X. Both steps measure from the first finite X in row order, so
 * they have to use the same seconds. Trigger alignment checks the expression against each file's
 * columns, evaluates it per row and looks for the first turn in the wanted direction. An alignment
 * that cannot be applied comes back as not aligned, with offset 0 and a translated message,
 * instead of an exception thrown here.
 */
#include "core/chart/RunAlignment.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <variant>

#include "core/channels/ChannelEvaluation.h"
#include "core/channels/ChannelExpression.h"

namespace veltaro {

namespace {

// One table serves both directions, so a name written by name_of is read back by value_of as the
// same mode. A new mode needs an entry here as well as a case in align_run.
constexpr std::array<std::pair<AlignMode, std::string_view>, 4> MODE_NAMES = {{
    {AlignMode::Clock, "clock"}, {AlignMode::Start, "start"}, {AlignMode::Offset, "offset"}, {AlignMode::Trigger, "trigger"}}};
constexpr std::array<std::pair<TriggerEdge, std::string_view>, 2> EDGE_NAMES = {
    {{TriggerEdge::Rising, "rising"}, {TriggerEdge::Falling, "falling"}}};

template <typename Enum, std::size_t N>
std::string_view name_of(const std::array<std::pair<Enum, std::string_view>, N>& names, Enum value) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    // A value without an entry gives an empty view.
    return {};
}

template <typename Enum, std::size_t N>
std::optional<Enum> value_of(const std::array<std::pair<Enum, std::string_view>, N>& names, std::string_view text) {
    // The match is exact, case included; other text gives nullopt, which leaves the fallback to
    // the caller.
    for (const auto& [v, name] : names)
        if (name == text) return v;
    return std::nullopt;
}

// The smallest and largest finite X; none without one.
std::optional<std::pair<double, double>> finite_span(std::span<const double> seconds) {
    // Scans every value instead of taking the two ends, so X that jumps back, as after a clock
    // reset, still gives the true extent.
    std::optional<std::pair<double, double>> span;
    for (double s : seconds) {
        if (!std::isfinite(s)) continue;
        if (!span) span = std::pair(s, s);
        span->first = std::min(span->first, s);
        span->second = std::max(span->second, s);
    }
    return span;
}

AlignedRun refused(std::string message) { return {false, 0.0, std::move(message)}; }

// The X in seconds at the trigger of `input`, or the message why there is none.
std::variant<double, std::string> trigger_seconds(const RunAlignment& alignment, const AlignInput& input,
                                                  const std::string& label, const Translator& t) {
    // Checked per file, because an expression may be valid for one file's columns and not for the
    // other's. It also keeps the assertion in trigger_row from failing.
    auto checked = check_channel(alignment.trigger, input.data.names());
    if (const ChannelError* error = std::get_if<ChannelError>(&checked))
        return t.tr("align_trigger_invalid", {{"run", label}, {"reason", channel_error_text(*error, t)}});
    const std::optional<std::size_t> row = trigger_row(input.data, input.seconds, alignment.trigger, alignment.edge);
    // A turn at a row without a finite X gives no position to align on, so it is reported like a
    // trigger that does not fire.
    const bool fires = row && std::isfinite(input.seconds[*row]);
    if (!fires)
        return t.tr(alignment.edge == TriggerEdge::Rising ? "align_trigger_never_rises" : "align_trigger_never_falls",
                    {{"run", label}, {"expression", alignment.trigger}});
    return input.seconds[*row];
}

} // namespace

std::string_view align_mode_name(AlignMode mode) { return name_of(MODE_NAMES, mode); }
std::optional<AlignMode> align_mode_from_name(std::string_view name) { return value_of(MODE_NAMES, name); }
std::string_view trigger_edge_name(TriggerEdge edge) { return name_of(EDGE_NAMES, edge); }
std::optional<TriggerEdge> trigger_edge_from_name(std::string_view name) { return value_of(EDGE_NAMES, name); }

std::optional<double> first_seconds(std::span<const double> seconds) {
    for (double s : seconds)
        if (std::isfinite(s)) return s;
    return std::nullopt;
}

RunAlignment default_alignment(const AlignInput& current, const AlignInput& run) {
    RunAlignment out;
    if (!current.datetime || !run.datetime) return out;
    const auto a = finite_span(current.seconds), b = finite_span(run.seconds);
    // Touching ends count as overlap: 0 to 10 and 10 to 20 do, 0 to 10 and 11 to 20 do not. A file
    // without a finite X overlaps nothing, and the mode then stays as RunAlignment starts out.
    const bool overlap = a && b && a->first <= b->second && b->first <= a->second;
    if (overlap) out.mode = AlignMode::Clock;
    return out;
}

std::optional<std::size_t> trigger_row(const Dataset& data, std::span<const double> seconds,
                                       const std::string& expression, TriggerEdge edge) {
    auto parsed = check_channel(expression, data.names());
    assert(std::holds_alternative<ChannelExpression>(parsed) && "the trigger was checked against these columns");
    if (!std::holds_alternative<ChannelExpression>(parsed)) return std::nullopt;
    const std::vector<double> values = evaluate_channel(std::get<ChannelExpression>(parsed), data, seconds);
    // Empty until the first row with a value, so a condition already true at the start is not a
    // rising edge. For 1, 1, 0, 1 the falling row is 2 and the rising row is 3.
    std::optional<bool> before;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Missing values leave `before` untouched, so a gap neither makes nor hides a turn: 0,
        // NaN, 1 rises at row 2.
        if (std::isnan(values[i])) continue;
        const bool now = values[i] != 0.0;
        const bool turned = before && *before != now;
        const bool wanted = edge == TriggerEdge::Rising ? now : !now;
        if (turned && wanted) return i;
        before = now;
    }
    return std::nullopt;
}

AlignedRun align_run(const RunAlignment& alignment, const AlignInput& current, const AlignInput& run,
                     const std::string& run_label, const Translator& t) {
    const std::optional<double> current_first = first_seconds(current.seconds);
    const std::optional<double> run_first = first_seconds(run.seconds);
    const bool both_have_x = current_first && run_first;
    switch (alignment.mode) {
    case AlignMode::Start: return {true, 0.0, {}};
    case AlignMode::Offset:
        assert(std::isfinite(alignment.offset_seconds) && "an offset is read as a finite number");
        return {true, alignment.offset_seconds, {}};
    case AlignMode::Clock: {
        const bool clocks = current.datetime && run.datetime && both_have_x;
        if (!clocks) return refused(t.tr("align_clock_needs_datetime", {{"run", run_label}}));
        // This offset cancels out in run_shift_seconds, up to rounding, so the run keeps its own
        // clock times: starts at 1000 and 1060 give offset 60 and shift 1000 + 60 - 1060 = 0.
        return {true, *run_first - *current_first, {}};
    }
    case AlignMode::Trigger: {
        if (!both_have_x) return refused(t.tr("align_no_x", {{"run", run_label}}));
        const auto at_current = trigger_seconds(alignment, current, t.tr("align_current_file"), t);
        // The current file is tried first, so its message is the one given when both triggers
        // fail.
        if (const std::string* why = std::get_if<std::string>(&at_current)) return refused(*why);
        const auto at_run = trigger_seconds(alignment, run, run_label, t);
        if (const std::string* why = std::get_if<std::string>(&at_run)) return refused(*why);
        // The run's trigger lands on the current file's: its start lands this far after the current one's.
        const double offset = (std::get<double>(at_current) - *current_first) - (std::get<double>(at_run) - *run_first);
        return {true, offset, {}};
    }
    }
    // Reached only by a mode value that no case handles; the refusal then has an empty message.
    return refused({});
}

double run_shift_seconds(double offset_seconds, std::span<const double> current_seconds,
                         std::span<const double> run_seconds) {
    const std::optional<double> current_first = first_seconds(current_seconds);
    const std::optional<double> run_first = first_seconds(run_seconds);
    // With no finite X on one side there is nothing to anchor to, so the run's seconds stay
    // unmoved, even under a fixed offset.
    if (!current_first || !run_first) return 0.0;
    return *current_first + offset_seconds - *run_first;
}

} // namespace veltaro
