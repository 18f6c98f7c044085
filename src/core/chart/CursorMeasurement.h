#pragma once
// What the two measurement cursors A and B read off the chart: the row each
// one stands on, the X distance between them and, per shown curve, the values
// at both rows and the smallest, largest and mean value from A to B.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/chart/ReadoutSearch.h"
#include "core/i18n/Translator.h"

namespace veltaro {

struct CursorCurveReading {
    std::string name;
    std::optional<double> at_a, at_b;  // the value at each cursor's row; none where it is missing
    std::optional<double> delta;       // at_b - at_a, when both are there
    // Over the rows from A to B, both included, missing values passed over;
    // none when the curve has no number there.
    std::optional<double> min, max, mean;
    // The same rows: the root mean square, the standard deviation (of the
    // values themselves, divided by their count) and max - min.
    std::optional<double> rms, std_dev, peak_to_peak;
    // The area under the curve over X from A to B, in value x seconds on a
    // date-time axis and in value x X units otherwise: the trapezoids between
    // neighbouring rows with values, never across a missing one or where X
    // goes back; none without two such rows. Negative when B lies left of A.
    std::optional<double> integral;
};

struct CursorReading {
    std::size_t row_a = 0, row_b = 0;  // positions in the shared X
    double x_a = 0.0, x_b = 0.0;       // plot units: day numbers on a date-time axis
    double delta_x = 0.0;              // x_b - x_a; in seconds on a date-time axis
    std::vector<CursorCurveReading> curves;  // the shown curves, in plotted order
};

// The row a cursor at plot position `x` snaps to: the usable shared X position
// nearest to it, as the readout finds it; none without a usable position.
std::optional<std::size_t> cursor_row(const SharedX& shared_x, bool datetime_axis, double x);

// The reading of cursors on rows `row_a` and `row_b` (positions of `shared_x`,
// in any order). Hidden curves are left out. Both rows must be positions of
// the shared X, which every curve's values follow.
CursorReading read_cursors(const SharedX& shared_x, bool datetime_axis, std::size_t row_a, std::size_t row_b,
                           std::span<const PlottedCurve> curves);

// The cursor table as it is shown: a heading row, then the X row (X name, the
// X texts as the readout writes them, Δx) and one row per curve (values in
// %.6g, "leer" where missing, as the readout): A, B, Δ, min, max, mean, RMS,
// standard deviation, peak-to-peak, integral. Headings in the language of `t`.
std::vector<std::vector<std::string>> cursor_table(const CursorReading& reading, const std::string& x_label,
                                                   bool datetime_axis, const Translator& t);

} // namespace veltaro
