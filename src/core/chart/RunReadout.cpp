/*
 * Adds comparison runs to a pointer readout and a cursor table built for the current file. In
 * nearest-point mode the runs compete with the current file's point by score; in all-series mode
 * each run that reaches the pointer appends its values there. For the cursors, read_run_cursors
 * reduces one run to a reading, and cursor_table_with_runs renders such readings with cursor_table
 * and appends their rows and differences. Each run is searched in its own X, because row numbers
 * of two files need not match.
 */
#include "core/chart/RunReadout.h"

#include <cassert>
#include <cmath>

#include "core/data/Values.h"

namespace veltaro {

namespace {

struct Spans {
    double x, y;
};

// A zero span becomes 1 because score_of divides by it, and the sign is dropped: -20 counts as 20.
Spans usable_spans(double x_span, double y_span) {
    x_span = std::abs(x_span);
    y_span = std::abs(y_span);
    return {x_span == 0.0 ? 1.0 : x_span, y_span == 0.0 ? 1.0 : y_span};
}

// The nearest-point score of `info` (as find_nearest_plot_point scores it).
double score_of(const PointInfo& info, std::span<const PlottedCurve> curves, double px, double py, Spans s) {
    // A curve can be drawn elsewhere than at its plain value, so the point's Y goes through the
    // map of the curve it is labelled with before it is compared with the pointer.
    ValueMap drawn_at{};
    for (const PlottedCurve& c : curves)
        if (c.name == info.label) drawn_at = c.drawn_at;
    // Dividing by the spans makes X and Y comparable: 5 off on a span of 100 and 2 off on a span
    // of 10 give 0.0025 + 0.04 = 0.0425. No root is taken, since only the order of scores matters.
    const double dx = (info.x - px) / s.x, dy = (drawn_at(info.y) - py) / s.y;
    return dx * dx + dy * dy;
}

// The first and last finite X of a run.
bool reaches(const SharedX& x, double px) {
    double lo = 0, hi = 0;
    bool any = false;
    for (double v : x.x) {
        if (!std::isfinite(v)) continue;
        // The first finite value replaces the starting 0; otherwise a run from 10 to 20 would seem
        // to begin at 0.
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
        // Ascending X: the first finite value is the least; the last one is found from the end.
        if (x.ascending) break;
    }
    if (any && x.ascending) hi = x.x.back();
    return any && px >= lo && px <= hi;
}

// Run minus current: 12.5 against 10 gives 2.5. A missing side gives an empty cell, which stays
// distinct from a difference of 0.
std::string difference_text(const std::optional<double>& run, const std::optional<double>& current) {
    return run && current ? format_g6(*run - *current) : std::string();
}

} // namespace

std::optional<PointInfo> readout_with_runs(std::optional<PointInfo> current, std::span<const PlottedRun> runs,
                                           bool all_series, bool datetime_axis, double pointer_x, double pointer_y,
                                           double x_span, double y_span, std::span<const PlottedCurve> current_curves) {
    if (runs.empty()) return current;
    if (!all_series) {
        const Spans s = usable_spans(x_span, y_span);
        // A flag beside a plain score rather than an optional: gcc's -O1 builds
        // take the optional's value for possibly unset.
        bool have_best = current.has_value();
        double best = have_best ? score_of(*current, current_curves, pointer_x, pointer_y, s) : 0.0;
        for (const PlottedRun& run : runs) {
            std::optional<PointInfo> found =
                find_nearest_plot_point(run.x, run.curves, pointer_x, pointer_y, x_span, y_span);
            if (!found) continue;
            const double score = score_of(*found, run.curves, pointer_x, pointer_y, s);
            // A tie keeps the point already held, so the current file wins over an equal run and
            // an earlier run over a later one.
            if (have_best && score >= best) continue;
            have_best = true;
            best = score;
            current = std::move(found);
        }
        return current;
    }
    // The empty label marks a readout that the current file did not start; it is filled from the
    // first run value further down.
    PointInfo info = current ? std::move(*current) : PointInfo{"multi", {}, pointer_x, 0.0, {}, {}};
    for (const PlottedRun& run : runs) {
        // A nearest row does not tell how far away it is: a run from 10 to 20 is left out for a
        // pointer at 25 instead of showing its end value.
        if (!reaches(run.x, pointer_x)) continue;
        const std::optional<std::size_t> at = nearest_shared_x_position(run.x, datetime_axis, pointer_x);
        if (!at) continue;
        for (const PlottedCurve& c : run.curves) {
            if (!c.visible || *at >= c.y.size() || std::isnan(c.y[*at])) continue;
            info.values.push_back({std::string(c.name), c.y[*at]});
            // Pushed in step with the value above, so a readout started here has a first marker
            // whenever it has a first value.
            info.markers.push_back({std::string(c.name), run.x.x[*at], c.y[*at]});
        }
    }
    if (info.values.empty()) return std::nullopt;
    if (info.label.empty()) {
        info.label = info.values.front().series;
        info.y = info.values.front().value;
        info.x = info.markers.front().x;
    }
    return info;
}

std::optional<CursorReading> read_run_cursors(const PlottedRun& run, bool datetime_axis, double x_a, double x_b) {
    const std::optional<std::size_t> a = cursor_row(run.x, datetime_axis, x_a);
    const std::optional<std::size_t> b = cursor_row(run.x, datetime_axis, x_b);
    // One cursor without a row drops the whole reading, since read_cursors needs both.
    if (!a || !b) return std::nullopt;
    return read_cursors(run.x, datetime_axis, *a, *b, run.curves);
}

std::vector<std::vector<std::string>> cursor_table_with_runs(
    const CursorReading& reading, std::span<const CursorReading> runs,
    std::span<const std::vector<std::string>> channels, const std::string& x_label, bool datetime_axis,
    const Translator& t) {
    assert(runs.size() == channels.size());
    std::vector<std::vector<std::string>> rows = cursor_table(reading, x_label, datetime_axis, t);
    if (runs.empty()) return rows;
    rows[0].push_back(t.tr("cursor_run_diff_a"));
    rows[0].push_back(t.tr("cursor_run_diff_b"));
    // The rows present so far are the current file's; two empty cells keep them as wide as the
    // extended header. The run rows bring their own two cells.
    for (std::size_t r = 1; r < rows.size(); ++r) rows[r].insert(rows[r].end(), 2, std::string());
    auto current_of = [&](const std::string& channel) -> const CursorCurveReading* {
        for (const CursorCurveReading& c : reading.curves)
            if (c.name == channel) return &c;
        return nullptr;
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        assert(runs[r].curves.size() == channels[r].size());
        // The run's rows in the table's own layout: its X row is left out, the chart has one X.
        std::vector<std::vector<std::string>> own = cursor_table(runs[r], x_label, datetime_axis, t);
        for (std::size_t k = 0; k < runs[r].curves.size(); ++k) {
            // Skips the header and the X row, so reading k sits at index k + 2.
            std::vector<std::string> row = own[k + 2];
            const CursorCurveReading& c = runs[r].curves[k];
            // Matched by channel name, because the run's curve carries the run's label in its own
            // name. A channel the current file does not show leaves both differences empty.
            const CursorCurveReading* mine = current_of(channels[r][k]);
            row.push_back(difference_text(c.at_a, mine ? mine->at_a : std::nullopt));
            row.push_back(difference_text(c.at_b, mine ? mine->at_b : std::nullopt));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace veltaro
