#include "core/chart/XYPlan.h"

#include <cassert>
#include <cmath>

#include "core/chart/ChartFrame.h"

namespace veltaro {

namespace {

std::vector<double> numbers_of(const Column& column, const std::vector<std::size_t>& rows) {
    std::vector<double> out(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) out[i] = column.number_at(rows[i]);
    return out;
}

void widen(std::optional<XLimits>& range, double v) {
    if (!range) range = XLimits{v, v};
    range->left = std::min(range->left, v);
    range->right = std::max(range->right, v);
}

} // namespace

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
    if (rows.empty()) return plan;
    assert(rows.source && !xy_missing_column(xy, *rows.source));
    plan.x = numbers_of(*rows.source->find(xy.x), rows.rows);
    plan.y = numbers_of(*rows.source->find(xy.y), rows.rows);
    if (xy.colour) plan.colour = numbers_of(*rows.source->find(*xy.colour), rows.rows);
    std::optional<XLimits> x, y;
    for (std::size_t i = 0; i < plan.x.size(); ++i) {
        const bool drawn = std::isfinite(plan.x[i]) && std::isfinite(plan.y[i]);
        if (!drawn) continue;
        ++plan.points;
        widen(x, plan.x[i]);
        widen(y, plan.y[i]);
        if (xy.colour && std::isfinite(plan.colour[i])) widen(plan.colour_range, plan.colour[i]);
    }
    if (x) plan.x_range = padded_value_range(*x);
    if (y) plan.y_range = padded_value_range(*y);
    return plan;
}

} // namespace veltaro
