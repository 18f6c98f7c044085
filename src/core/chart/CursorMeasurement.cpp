/*
 * Measures the visible curves between two rows of the shared X and lays the figures out as a table
 * of texts. A plot position is first snapped to a row by cursor_row, read_cursors then computes
 * from the two rows, and cursor_table only formats the result. The same datetime_axis flag has to
 * be passed throughout: on a date-time axis the reading's X distance and integrals are already in
 * seconds, while its two X values remain day numbers.
 */
#include "core/chart/CursorMeasurement.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/channels/TimeCalculus.h"
#include "core/chart/PointXText.h"
#include "core/data/Values.h"

namespace veltaro {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// Only NaN counts as missing, so an infinite value at a cursor is still reported, although the
// statistics pass over it.
std::optional<double> present(double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); }

std::string value_text(const std::optional<double>& v) { return v ? format_g6(*v) : std::string("leer"); }

} // namespace

std::optional<std::size_t> cursor_row(const SharedX& shared_x, bool datetime_axis, double x) {
    return nearest_shared_x_position(shared_x, datetime_axis, x);
}

CursorReading read_cursors(const SharedX& shared_x, bool datetime_axis, std::size_t row_a, std::size_t row_b,
                           std::span<const PlottedCurve> curves) {
    assert(row_a < shared_x.x.size() && row_b < shared_x.x.size() && "the cursors stand on rows of the chart");
    CursorReading out;
    out.row_a = row_a;
    out.row_b = row_b;
    out.x_a = shared_x.x[row_a];
    out.x_b = shared_x.x[row_b];
    // Cursors at day numbers 10.0 and 10.5 are 0.5 × 86400 = 43200 seconds apart; the sign is
    // negative when B has the smaller X.
    out.delta_x = (out.x_b - out.x_a) * (datetime_axis ? SECONDS_PER_DAY : 1.0);
    // The statistics run over the ordered rows and so do not depend on which cursor comes first.
    const std::size_t first = std::min(row_a, row_b), last = std::max(row_a, row_b);
    for (const PlottedCurve& curve : curves) {
        if (!curve.visible) continue;
        assert(curve.y.size() == shared_x.x.size() && "a curve has one value per shared X position");
        CursorCurveReading r;
        r.name = std::string(curve.name);
        r.at_a = present(curve.y[row_a]);
        r.at_b = present(curve.y[row_b]);
        if (r.at_a && r.at_b) r.delta = *r.at_b - *r.at_a;
        double sum = 0.0, squares = 0.0;
        // Welford's running mean and sum of squared deviations: no cancellation for values far from 0.
        double running_mean = 0.0, deviations = 0.0;
        std::size_t count = 0;
        for (std::size_t i = first; i <= last; ++i) {
            const double v = curve.y[i];
            // A missing value is no measurement; an infinite one would swallow the mean.
            if (!std::isfinite(v)) continue;
            r.min = r.min ? std::min(*r.min, v) : v;
            r.max = r.max ? std::max(*r.max, v) : v;
            sum += v;
            squares += v * v;
            ++count;
            // The first factor is taken from the mean before this value, the second from the mean
            // after it. For 2 and then 4 the step is 2, the mean moves from 2 to 3 and the
            // deviations grow by 2 × 1 = 2, giving a standard deviation of sqrt(2 / 2) = 1.
            const double step = v - running_mean;
            running_mean += step / double(count);
            deviations += step * (v - running_mean);
        }
        if (count > 0) {
            r.mean = sum / double(count);
            r.rms = std::sqrt(squares / double(count));
            r.std_dev = std::sqrt(deviations / double(count));
            // Both optionals are filled as soon as one value has been counted, so they can be
            // dereferenced here.
            r.peak_to_peak = *r.max - *r.min;
        }
        const std::size_t span = last - first + 1;
        const std::optional<double> area = trapezoid_area(curve.y.subspan(first, span), shared_x.x.subspan(first, span));
        // The area is taken in row order and gets its sign from the cursors' rows. An area of 2
        // with B before A on a date-time axis becomes 2 × -1 × 86400 = -172800.
        const double direction = row_b < row_a ? -1.0 : 1.0;
        if (area) r.integral = *area * direction * (datetime_axis ? SECONDS_PER_DAY : 1.0);
        out.curves.push_back(std::move(r));
    }
    return out;
}

std::vector<std::vector<std::string>> cursor_table(const CursorReading& reading, const std::string& x_label,
                                                   bool datetime_axis, const Translator& t) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({t.tr("cursor_quantity"), "A", "B", "Δ (B − A)", t.tr("cursor_min"), t.tr("cursor_max"),
                    t.tr("cursor_mean"), t.tr("cursor_rms"), t.tr("cursor_std"), t.tr("cursor_peak_to_peak"),
                    t.tr("cursor_integral")});
    const std::string delta_x = format_g6(reading.delta_x) + (datetime_axis ? " s" : "");
    // Only the first four cells apply to X; the seven blanks bring the row to the eleven cells of
    // the heading. A column added there needs one here and in the curve rows.
    rows.push_back({x_label, format_point_x_value(reading.x_a, datetime_axis),
                    format_point_x_value(reading.x_b, datetime_axis), delta_x, "", "", "", "", "", "", ""});
    for (const CursorCurveReading& c : reading.curves)
        rows.push_back({c.name, value_text(c.at_a), value_text(c.at_b), value_text(c.delta), value_text(c.min),
                        value_text(c.max), value_text(c.mean), value_text(c.rms), value_text(c.std_dev),
                        value_text(c.peak_to_peak), value_text(c.integral)});
    return rows;
}

} // namespace veltaro
