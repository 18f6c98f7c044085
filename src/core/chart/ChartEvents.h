#pragma once
// The events shown on the chart: a text at a time on the X axis, taken from a
// text column of the drawn rows (a telemetry log's Event column, or a column
// the user chose), and the one nearest the pointer that the readout names.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/FileMeta.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

struct ChartEvent {
    double x = 0.0;  // plot units: a day number on a date-time axis
    std::string text;
};

// The name of the column the telemetry log reader writes its events to.
inline constexpr std::string_view LOG_EVENT_COLUMN = "Event";

// Whether `name` is a column of `data` that can serve as the event column: a
// text column (a log's Event column turned to numbers is no longer one).
bool can_be_event_column(const Dataset& data, std::string_view name);

// The event column a file is shown with before the user chooses: the log's
// Event column for data read from a telemetry log (also when reloaded from the
// history, whose format is the log's suffix), else none (empty).
std::string default_event_column(const Dataset& data, const FileMeta& meta);

// The event column after a load: reading the same file again keeps `shown`
// while the data still have it as an event column; other data start with
// default_event_column.
std::string event_column_after_load(const std::string& shown, bool same_file, const Dataset& data, const FileMeta& meta);

// The names of the event columns of `data`, in column order.
std::vector<std::string> event_columns(const Dataset& data);

// One event per row of `view` whose cell in `column` holds a text that is not
// blank, at that row's X (`x`, one plot number per view row); rows without a
// finite X are left out. Sorted by X, rows of one X in row order. No events
// when `column` is not an event column of the view's Dataset. Texts are the
// cells' own, outer blanks trimmed.
std::vector<ChartEvent> chart_events(const ActiveView& view, std::span<const double> x, std::string_view column);

// The event nearest to `x` among those at most `reach` from it (`events`
// sorted by X as chart_events gives them); on equal distance the earlier one.
// None when no event is that near.
std::optional<std::size_t> nearest_event(std::span<const ChartEvent> events, double x, double reach);

} // namespace veltaro
