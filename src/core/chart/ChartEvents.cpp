/*
 * Picks the text column that supplies a chart's events, turns its cells into events ordered by X
 * and finds the one closest to a given position. The column test is repeated wherever a name comes
 * in, so a name that is gone from the data or no longer text leads to the default column or to no
 * events. The search bisects and therefore depends on the ascending, finite X values that
 * chart_events delivers; its result is an index into the span it was given.
 */
#include "core/chart/ChartEvents.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/data/Values.h"

namespace veltaro {

namespace {
// What a telemetry log is called in its FileMeta: read now, or its suffix
// when the history reloads it.
constexpr std::string_view LOG_FORMATS[] = {"JETI LOG", "LOG", "TXT"};
} // namespace

bool can_be_event_column(const Dataset& data, std::string_view name) {
    const Column* column = data.find(name);
    return column && column->is_text();
}

std::string default_event_column(const Dataset& data, const FileMeta& meta) {
    const std::string format = meta_text(meta, "format");
    // The format has to equal an entry exactly, case included: "log" does not match "LOG".
    const bool from_log = std::find(std::begin(LOG_FORMATS), std::end(LOG_FORMATS), format) != std::end(LOG_FORMATS);
    const bool has_events = can_be_event_column(data, LOG_EVENT_COLUMN);
    return from_log && has_events ? std::string(LOG_EVENT_COLUMN) : std::string();
}

std::string event_column_after_load(const std::string& shown, bool same_file, const Dataset& data, const FileMeta& meta) {
    // An empty `shown` is not kept even for the same file, so the default is worked out again.
    const bool keeps = same_file && !shown.empty() && can_be_event_column(data, shown);
    return keeps ? shown : default_event_column(data, meta);
}

std::vector<std::string> event_columns(const Dataset& data) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < data.column_count(); ++i)
        if (data.column(i).is_text()) names.push_back(data.column(i).name());
    return names;
}

std::vector<ChartEvent> chart_events(const ActiveView& view, std::span<const double> x, std::string_view column) {
    assert(x.size() == view.size());
    std::vector<ChartEvent> events;
    if (!view.source || !can_be_event_column(*view.source, column)) return events;
    const Column& texts = *view.source->find(column);
    for (std::size_t i = 0; i < view.size(); ++i) {
        // `x` is indexed by position in the view, the text column by the Dataset row at that
        // position.
        if (!std::isfinite(x[i])) continue;
        const std::size_t row = view.rows[i];
        if (texts.cell_kind(row) == CellKind::Missing) continue;
        const std::string_view text = trim(texts.text_at(row));
        if (text.empty()) continue;
        events.push_back({x[i], std::string(text)});
    }
    // Non-finite X values were skipped above, as a NaN would break the ordering that the sort and
    // later bisections need.
    std::stable_sort(events.begin(), events.end(), [](const ChartEvent& a, const ChartEvent& b) { return a.x < b.x; });
    return events;
}

std::optional<std::size_t> nearest_event(std::span<const ChartEvent> events, double x, double reach) {
    // Written as a negated test so that a NaN reach is turned away too, which `reach < 0` would
    // let through.
    if (!std::isfinite(x) || !(reach >= 0)) return std::nullopt;
    // The first event at or right of x, and the one before it, are the only candidates.
    auto right = std::lower_bound(events.begin(), events.end(), x, [](const ChartEvent& e, double v) { return e.x < v; });
    std::optional<std::size_t> best;
    double best_distance = reach;
    auto consider = [&](std::span<const ChartEvent>::iterator it) {
        const double distance = std::abs(it->x - x);
        // An event exactly at `reach` is accepted while nothing has been found yet; after that a
        // tie loses. With events at 1 and 3, x = 2 and reach 1, the left one is taken at distance
        // 1 and the right one, equally far, is refused.
        if (distance > best_distance || (best && distance == best_distance)) return;
        best = std::size_t(it - events.begin());
        best_distance = distance;
    };
    if (right != events.begin()) {
        // The first of the events that share the X left of the pointer.
        auto left = std::prev(right);
        left = std::lower_bound(events.begin(), left, left->x, [](const ChartEvent& e, double v) { return e.x < v; });
        consider(left);
    }
    if (right != events.end()) consider(right);
    return best;
}

} // namespace veltaro
