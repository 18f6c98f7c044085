#pragma once
// How a comparison run's X is laid onto the chart's X: a plain value (a mode
// and what that mode needs) that a saved layout can write and read back, and
// the rule that turns it into the run's offset.
//
// All of it is worked out in seconds: a date-time X as seconds since the
// epoch, a numeric X as it stands, the row number one second per row (the
// time line the derived channels run on, channel_seconds). A run's offset is
// how far its first X lands after the current file's first X.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/data/Dataset.h"
#include "core/i18n/Translator.h"

namespace veltaro {

enum class AlignMode {
    Clock,    // both X are date-times: the clocks as they stand
    Start,    // each run's X minus its first X
    Offset,   // from the start, moved by `offset_seconds`
    Trigger,  // the first row where `trigger` turns true (rising) or false (falling) meets the current file's
};

enum class TriggerEdge { Rising, Falling };

struct RunAlignment {
    AlignMode mode = AlignMode::Start;
    // Offset: seconds after the current file's start.
    double offset_seconds = 0.0;
    // Trigger: a channel expression over the run's columns, e.g. "[Current] > 5".
    std::string trigger;
    TriggerEdge edge = TriggerEdge::Rising;

    bool operator==(const RunAlignment&) const = default;
};

// The names a saved layout and the command line write ("clock", "start",
// "offset", "trigger"; "rising", "falling"), and back; none for an unknown name.
std::string_view align_mode_name(AlignMode mode);
std::optional<AlignMode> align_mode_from_name(std::string_view name);
std::string_view trigger_edge_name(TriggerEdge edge);
std::optional<TriggerEdge> trigger_edge_from_name(std::string_view name);

// One file as the alignment reads it: its Dataset (derived channels included)
// and its X in seconds, one per row (channel_seconds of all rows), NaN where
// X is missing; `datetime` when that X is a date-time.
struct AlignInput {
    const Dataset& data;
    std::span<const double> seconds;
    bool datetime = false;
};

// The first finite X in row order, in seconds; none when no row has one.
std::optional<double> first_seconds(std::span<const double> seconds);

// The alignment a newly added run starts with: by clock when both X are
// date-times and their time spans overlap, from the start otherwise.
RunAlignment default_alignment(const AlignInput& current, const AlignInput& run);

// The row where `expression` first changes to true (rising: nonzero after a
// zero; falling: zero after a nonzero), comparing each row with the last one
// that has a value; none when it never does. The expression must be valid
// over `data` (check_channel).
std::optional<std::size_t> trigger_row(const Dataset& data, std::span<const double> seconds,
                                       const std::string& expression, TriggerEdge edge);

// What an alignment comes to: the run's offset in seconds, or why it cannot be
// applied (a message in the language of `t`: no date-time X for the clock, a
// trigger expression that does not read or never fires in one of the files).
struct AlignedRun {
    bool aligned = false;
    double offset_seconds = 0.0;
    std::string message;
};

// Applies `alignment` to `run` against `current`. Never throws.
AlignedRun align_run(const RunAlignment& alignment, const AlignInput& current, const AlignInput& run,
                     const std::string& run_label, const Translator& t);

// How far to move every X of the run, in seconds, so that its first X lands
// `offset_seconds` after the current file's first X (0 when either has none).
double run_shift_seconds(double offset_seconds, std::span<const double> current_seconds,
                         std::span<const double> run_seconds);

} // namespace veltaro
