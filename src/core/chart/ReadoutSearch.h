#pragma once
// The searches behind the point-value readout. Both give the result of a plain
// scan in plotted order (the earliest position and the earlier curve win ties);
// over ascending X values they get there by binary search.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/PointInfo.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

// Where values are drawn on the axis the nearest-point search scores in:
// to_lower + (y - from_lower) * scale. The default leaves them as they are.
struct ValueMap {
    double from_lower = 0.0;
    double to_lower = 0.0;
    double scale = 1.0;
    double operator()(double y) const { return to_lower + (y - from_lower) * scale; }
};

// One drawn curve as the searches see it: its name, whether it is shown, its
// Y values, one per shared X position, and where they are drawn (a curve on
// another value axis is scored there; the readout still tells its own values).
struct PlottedCurve {
    std::string_view name;
    bool visible = true;
    std::span<const double> y;
    ValueMap drawn_at{};
};

// The X positions shared by every curve (the chart's plot numbers of the drawn
// rows) and whether they are ascending and finite (is_ascending_finite).
struct SharedX {
    std::span<const double> x;
    bool ascending = false;
};

// The usable position nearest to `px` (on a date-time axis every non-missing
// one, otherwise every finite one), the earliest on a tie; none without one.
std::optional<std::size_t> nearest_shared_x_position(const SharedX& shared_x, bool datetime_axis, double px);

// All visible curves at the usable X position nearest to `pointer_x`: on a
// date-time axis every non-missing position is usable, otherwise every finite
// one. The values come from `rows` (the drawn rows), one per plotted name that
// has a shown curve, is a column there and holds a number at that row; the first
// one recorded is the anchor. nullopt when nothing is found.
std::optional<PointInfo> find_point_values_at_shared_x(const SharedX& shared_x, bool datetime_axis,
                                                       std::optional<double> pointer_x,
                                                       const std::vector<std::string>& plotted_columns,
                                                       std::span<const PlottedCurve> curves,
                                                       const ActiveView& rows);

// The single nearest point of any visible curve, scored in fractions of the
// visible spans (a span of 0 counts as 1.0): ((x - px) / x_span)^2 + ((y' - py) / y_span)^2,
// where y' is the value where it is drawn (drawn_at). Points with a non-finite
// x or y' are passed over. The point's y is the curve's own value.
std::optional<PointInfo> find_nearest_plot_point(const SharedX& shared_x, std::span<const PlottedCurve> curves,
                                                 std::optional<double> pointer_x, std::optional<double> pointer_y,
                                                 double x_span, double y_span);

} // namespace veltaro
