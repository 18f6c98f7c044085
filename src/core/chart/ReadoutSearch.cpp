/*
 * Finds what the pointer is over, either every shown curve at one X position or the single closest
 * point. The first search settles on a position in the shared X values and then reads each value
 * from the source Dataset through the view's row list. The second scores points by scaled squared
 * distance and hands the best score so far from curve to curve, so later curves can stop early.
 * Both keep the earliest hit on a tie, whichever path finds it.
 */
#include "core/chart/ReadoutSearch.h"

#include <algorithm>
#include <cmath>

namespace veltaro {

namespace {

const PlottedCurve* curve_named(std::span<const PlottedCurve> curves, std::string_view name) {
    for (auto& c : curves)
        if (c.name == name) return &c;
    return nullptr;
}

// A curve's best point: the lowest score, the earliest on a tie.
struct Candidate {
    bool found = false;
    std::size_t index = 0;
    double score = 0.0;
};

// Scores one curve's points against the pointer. The spans must not be zero, because both terms
// divide by them; the caller sees to that.
struct Scorer {
    std::span<const double> x, y;
    ValueMap drawn_at;
    double px, py, x_span, y_span;
    double x_term(std::size_t i) const {
        double d = (x[i] - px) / x_span;
        return d * d;
    }
    void consider(std::size_t i, Candidate& best) const {
        const double drawn_y = drawn_at(y[i]);
        if (!std::isfinite(x[i]) || !std::isfinite(drawn_y)) return;
        double dy = (drawn_y - py) / y_span;
        double score = x_term(i) + dy * dy;
        // The index check matters because the walk does not visit points in index order; without
        // it a tie would go to the point visited first.
        if (!best.found || score < best.score || (score == best.score && i < best.index)) best = {true, i, score};
    }
};

// `beat` is the best point of the earlier curves: a point of this curve only
// matters when it scores strictly lower, so the walk may stop at that score too.
Candidate best_point_of_curve(const Scorer& s, bool ascending, const Candidate& beat) {
    Candidate best;
    std::size_t n = std::min(s.x.size(), s.y.size());
    // The early stop relies on x terms growing away from the start. Without ascending X or a
    // finite pointer that does not hold, so every point is scored.
    if (!ascending || !std::isfinite(s.px) || !std::isfinite(s.py)) {
        for (std::size_t i = 0; i < n; ++i) s.consider(i, best);
        return best;
    }
    // Walk outwards from the pointer's x; a score is never below its x term,
    // and x terms only grow away from the pointer, so the walk can stop there.
    auto done = [&](std::size_t i) {
        double xt = s.x_term(i);
        // The two limits differ on purpose. Within this curve a point with an equal x term may
        // still tie and win by its lower index, so only a greater term stops the walk; against an
        // earlier curve a tie loses, so an equal term is enough.
        return (best.found && xt > best.score) || (beat.found && xt >= beat.score);
    };
    std::size_t start = std::size_t(std::lower_bound(s.x.begin(), s.x.begin() + std::ptrdiff_t(n), s.px) - s.x.begin());
    for (std::size_t i = start; i < n && !done(i); ++i) s.consider(i, best);
    for (std::size_t i = start; i-- > 0 && !done(i);) s.consider(i, best);
    return best;
}

} // namespace

std::optional<PointInfo> find_point_values_at_shared_x(const SharedX& shared_x, bool datetime_axis,
                                                       std::optional<double> pointer_x,
                                                       const std::vector<std::string>& plotted_columns,
                                                       std::span<const PlottedCurve> curves,
                                                       const ActiveView& rows) {
    if (curves.empty() || shared_x.x.empty() || !pointer_x || !rows.source) return std::nullopt;
    auto position = nearest_shared_x_position(shared_x, datetime_axis, *pointer_x);
    // The position found in the shared X values also indexes the view's rows, which lead to the
    // row in the source.
    if (!position || *position >= rows.rows.size()) return std::nullopt;
    std::size_t source_row = rows.rows[*position];
    PointInfo info;
    info.mode = "multi";
    info.x = shared_x.x[*position];
    for (auto& name : plotted_columns) {
        const PlottedCurve* curve = curve_named(curves, name);
        if (!curve || !curve->visible) continue;
        const Column* column = rows.source->find(name);
        if (!column || !column->is_numeric()) continue;
        double value = column->number_at(source_row);
        // Only a missing value drops the curve from the readout; an infinite one is kept.
        if (std::isnan(value)) continue;
        info.values.push_back({name, value});
        info.markers.push_back({name, info.x, value});
    }
    if (info.values.empty()) return std::nullopt;
    info.label = info.values.front().series;
    info.y = info.values.front().value;
    return info;
}

std::optional<PointInfo> find_nearest_plot_point(const SharedX& shared_x, std::span<const PlottedCurve> curves,
                                                 std::optional<double> pointer_x, std::optional<double> pointer_y,
                                                 double x_span, double y_span) {
    if (curves.empty() || !pointer_x || !pointer_y) return std::nullopt;
    x_span = std::abs(x_span);
    y_span = std::abs(y_span);
    if (x_span == 0.0) x_span = 1.0;
    if (y_span == 0.0) y_span = 1.0;
    const PlottedCurve* best_curve = nullptr;
    Candidate best;
    for (auto& curve : curves) {
        if (!curve.visible) continue;
        Scorer s{shared_x.x, curve.y, curve.drawn_at, *pointer_x, *pointer_y, x_span, y_span};
        Candidate c = best_point_of_curve(s, shared_x.ascending, best);
        // Strictly lower, so the earlier curve keeps a tie.
        if (c.found && (!best_curve || c.score < best.score)) {
            best = c;
            best_curve = &curve;
        }
    }
    if (!best_curve) return std::nullopt;
    PointInfo info;
    info.mode = "single";
    info.label = std::string(best_curve->name);
    info.x = shared_x.x[best.index];
    // The curve's own value, although the score used the place where it is drawn.
    info.y = best_curve->y[best.index];
    return info;
}

std::optional<std::size_t> nearest_shared_x_position(const SharedX& shared, bool datetime_axis, double px) {
    std::span<const double> x = shared.x;
    if (shared.ascending && std::isfinite(px)) {
        // First position not below px. For x = 1, 2, 2, 5 and px = 3 this is 3; its left neighbour
        // 2 first appears at position 1, and as 1 is less than 2 away, position 1 is returned. At
        // px = 3.5 both sides are equally far and the left one still wins.
        std::size_t right = std::size_t(std::lower_bound(x.begin(), x.end(), px) - x.begin());
        if (right == 0) return 0;
        // The run of equal values left of px starts where its value first appears.
        std::size_t left_run = std::size_t(std::lower_bound(x.begin(), x.end(), x[right - 1]) - x.begin());
        if (right == x.size()) return left_run;
        return std::abs(x[right - 1] - px) <= std::abs(x[right] - px) ? left_run : right;
    }
    std::optional<std::size_t> best;
    double best_diff = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // An infinite x on a date-time axis is usable, but with a finite px any finite x is nearer
        // and replaces it.
        bool usable = datetime_axis ? !std::isnan(x[i]) : std::isfinite(x[i]);
        if (!usable) continue;
        double diff = std::abs(x[i] - px);
        if (!best || diff < best_diff) {
            best = i;
            best_diff = diff;
        }
    }
    return best;
}

} // namespace veltaro
