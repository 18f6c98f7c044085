/*
 * Prepares the XY view's points and answers the geometric questions asked about them. plan_xy
 * copies the chosen columns for the visible rows into parallel arrays and derives the point count
 * and ranges from them. xy_missing_column has to report none before plan_xy is called with rows,
 * because the columns are then dereferenced unchecked. equal_scale_ranges can widen a pair of
 * ranges to a common scale, and nearest_xy_entry and xy_entry_of_row find an entry from a position
 * or a Dataset row. An entry is an index into the plan's arrays, not a Dataset row.
 */
#include "core/chart/XYPlan.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/WorkerPool.h"
#include "core/chart/ChartFrame.h"

namespace veltaro {

namespace {

// Millions of rows keep one thread busy for a good while; each range writes
// its own positions.
std::vector<double> numbers_of(WorkerPool& pool, const Column& column, const std::vector<std::size_t>& rows) {
    // Aligned with `rows`, not with the column: for rows {4, 7} the result has two entries, the
    // values of rows 4 and 7.
    std::vector<double> out(rows.size());
    const bool floats = column.kind() == Kind::Float;
    run_ranges(pool, rows.size(), PARALLEL_COERCION_ROWS, [&](std::size_t begin, std::size_t end) {
        // A float column is read straight from its values: most measurements are.
        if (floats)
            for (std::size_t i = begin; i < end; ++i) out[i] = column.float_values()[rows[i]];
        else
            for (std::size_t i = begin; i < end; ++i) out[i] = column.number_at(rows[i]);
    });
    return out;
}

} // namespace

std::vector<std::string> xy_columns(const Dataset& source) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < source.column_count(); ++i)
        if (source.column(i).is_numeric()) out.push_back(source.column(i).name());
    return out;
}

// Checks X, then Y, then colour, and returns the first that fails; an absent column and a
// non-numeric one are reported alike.
std::optional<std::string> xy_missing_column(const XYView& xy, const Dataset& source) {
    std::vector<std::string> names = {xy.x, xy.y};
    if (xy.colour) names.push_back(*xy.colour);
    for (const std::string& name : names) {
        const Column* column = source.find(name);
        const bool numeric = column && column->is_numeric();
        if (!numeric) return name;
    }
    return std::nullopt;
}

XYPlan plan_xy(const XYView& xy, const ActiveView& rows) {
    XYPlan plan;
    plan.view = xy;
    // Returns before the source is touched, so an empty view needs neither a source nor matching
    // columns.
    if (rows.empty()) return plan;
    assert(rows.source && !xy_missing_column(xy, *rows.source));
    plan.rows = rows.rows;
    WorkerPool pool(usable_threads());
    plan.x = numbers_of(pool, *rows.source->find(xy.x), rows.rows);
    plan.y = numbers_of(pool, *rows.source->find(xy.y), rows.rows);
    if (xy.colour) plan.colour = numbers_of(pool, *rows.source->find(*xy.colour), rows.rows);
    // The extents of each range of rows, then of all; plain minima and
    // maxima (an empty extent runs from +inf to -inf) keep the loop short.
    struct Extent {
        std::size_t points = 0;
        double x_low = INFINITY, x_high = -INFINITY, y_low = INFINITY, y_high = -INFINITY;
        double c_low = INFINITY, c_high = -INFINITY;
    };
    std::vector<Extent> parts(usable_threads() * 4);
    // Rounded up so that the parts cover every row: 10 rows in 8 parts give 2 each. Parts 5 to 7
    // then start at or past the end, run no loop and keep their empty extents, which change
    // nothing when merged.
    const std::size_t n = plan.x.size(), per_part = (n + parts.size() - 1) / parts.size();
    const bool coloured = xy.colour.has_value();
    pool.run(parts.size(), [&](std::size_t k) {
        // Gathered in a local and stored once at the end; each part writes only its own slot, so
        // no lock is needed.
        Extent e;
        for (std::size_t i = k * per_part, end = std::min(n, (k + 1) * per_part); i < end; ++i) {
            const double px = plan.x[i], py = plan.y[i];
            // Skips the colour as well, so the colour range covers drawn points only.
            if (!std::isfinite(px) || !std::isfinite(py)) continue;
            ++e.points;
            e.x_low = std::min(e.x_low, px);
            e.x_high = std::max(e.x_high, px);
            e.y_low = std::min(e.y_low, py);
            e.y_high = std::max(e.y_high, py);
            // `coloured` is tested first because plan.colour is empty without a colour column. A
            // point without a finite colour still counts as drawn.
            if (!coloured || !std::isfinite(plan.colour[i])) continue;
            e.c_low = std::min(e.c_low, plan.colour[i]);
            e.c_high = std::max(e.c_high, plan.colour[i]);
        }
        parts[k] = e;
    }, n >= PARALLEL_COERCION_ROWS);
    Extent all;
    for (const Extent& e : parts) {
        all.points += e.points;
        all.x_low = std::min(all.x_low, e.x_low), all.x_high = std::max(all.x_high, e.x_high);
        all.y_low = std::min(all.y_low, e.y_low), all.y_high = std::max(all.y_high, e.y_high);
        all.c_low = std::min(all.c_low, e.c_low), all.c_high = std::max(all.c_high, e.c_high);
    }
    plan.points = all.points;
    std::optional<XLimits> x, y;
    if (all.points > 0) {
        x = XLimits{all.x_low, all.x_high};
        y = XLimits{all.y_low, all.y_high};
    }
    // Without a finite colour the extent is still +inf to -inf and fails this test. Unlike X and
    // Y, the range is not padded: it ends at the real least and greatest values.
    if (all.c_low <= all.c_high) plan.colour_range = XLimits{all.c_low, all.c_high};
    if (x) plan.x_range = padded_value_range(*x);
    if (y) plan.y_range = padded_value_range(*y);
    return plan;
}

std::pair<XLimits, XLimits> equal_scale_ranges(const XLimits& x, const XLimits& y, double width, double height) {
    const bool sized = width > 0 && height > 0;
    if (!sized) return {x, y};
    // The larger units per pixel wins, so widening never cuts anything off. X 0 to 100 and Y 0 to
    // 10 on 200 x 100 pixels need 0.5 and 0.1; Y becomes 5 - 25 to 5 + 25, that is -20 to 30.
    const double x_per_pixel = (x.right - x.left) / width, y_per_pixel = (y.right - y.left) / height;
    auto around = [](const XLimits& r, double per_pixel, double pixels) {
        const double centre = (r.left + r.right) / 2, half = per_pixel * pixels / 2;
        return XLimits{centre - half, centre + half};
    };
    // The range that sets the scale is returned as it came: worked out again
    // about its centre it may lose a last bit and cut off an outermost point.
    if (x_per_pixel >= y_per_pixel) return {x, around(y, x_per_pixel, height)};
    return {around(x, y_per_pixel, width), y};
}

std::optional<std::size_t> nearest_xy_entry(const XYPlan& plan, double px, double py, double x_per_pixel,
                                            double y_per_pixel, double reach) {
    assert(x_per_pixel > 0 && y_per_pixel > 0);
    assert(plan.x.size() == plan.y.size());
    std::optional<std::size_t> best;
    // Compared as squares, which saves a root per point. Starting from the reach rules out farther
    // points without a second test.
    double best_distance = reach * reach;
    for (std::size_t i = 0; i < plan.x.size(); ++i) {
        // Turns units into pixels: 10 units away at 2 units per pixel is 5 pixels.
        const double dx = (plan.x[i] - px) / x_per_pixel, dy = (plan.y[i] - py) / y_per_pixel;
        const double distance = dx * dx + dy * dy;
        // A missing coordinate makes the distance NaN, which is never nearer.
        if (distance < best_distance || (!best && distance == best_distance)) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

std::optional<std::size_t> xy_entry_of_row(const XYPlan& plan, std::size_t row) {
    // A binary search, which relies on the rows being ascending. With rows {2, 5, 9}, row 5 gives
    // entry 1, while row 6 lands on 9 and gives none.
    const auto it = std::lower_bound(plan.rows.begin(), plan.rows.end(), row);
    if (it == plan.rows.end() || *it != row) return std::nullopt;
    return std::size_t(it - plan.rows.begin());
}

} // namespace veltaro
