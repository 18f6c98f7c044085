/*
 * Turns a column into one double per row for the X axis, and tests such numbers for order and
 * extent. The result starts out filled with not-a-number, so rows that no branch overwrites stay
 * gaps. The two tests treat gaps differently: the order test fails on one, the extent skips it.
 */
#include "core/timeline/PlotNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/HugePages.h"
#include "core/WorkerPool.h"
#include "core/data/Dataset.h"
#include "core/timeline/DayNumber.h"

namespace veltaro {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Each range of rows on a thread of its own: ten million date-times take
// one thread a good while.
void datetimes_to_days(const Column& c, std::vector<double>& out) {
    const auto& us = c.int_values();
    WorkerPool pool(usable_threads());
    // The caller sizes `out` beforehand, as the ranges assign by index and never grow it.
    run_ranges(pool, us.size(), PARALLEL_COERCION_ROWS, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) out[i] = us[i] == MISSING_DATETIME ? NaN : to_day_number(us[i]);
    });
}
} // namespace

std::vector<double> series_to_plot_numbers(const Column& series, std::string_view mode) {
    std::vector<double> out;
    resize_huge_paged(out, series.size(), NaN);
    if (mode == "datetime") {
        if (series.is_datetime()) datetimes_to_days(series, out);
        else datetimes_to_days(datetime_coercion(series), out);
    } else if (series.kind() == Kind::Float) {
        std::copy(series.float_values().begin(), series.float_values().end(), out.begin());
    } else if (series.is_numeric()) {
        for (std::size_t i = 0; i < series.size(); ++i) out[i] = series.number_at(i);
    } else if (series.is_text()) {
        Column numbers = numeric_coercion(series);
        for (std::size_t i = 0; i < numbers.size(); ++i) out[i] = numbers.number_at(i);
    }
    // Date-times are not numbers outside mode "datetime": they stay not-a-number.
    return out;
}

bool is_ascending_finite(std::span<const double> xs) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Comes before the order test because comparisons with not-a-number are false and would
        // let it pass.
        if (!std::isfinite(xs[i])) return false;
        // Equal neighbours pass: 1, 2, 2 is ascending, 1, 3, 2 is not.
        if (i > 0 && xs[i] < xs[i - 1]) return false;
    }
    return true;
}

std::optional<XLimits> finite_extent(std::span<const double> xs) {
    std::optional<XLimits> out;
    for (double x : xs) {
        if (!std::isfinite(x)) continue;
        // The first finite value sets both limits: not-a-number, 5, 2 gives 5 to 5, then 2 to 5.
        if (!out) out = XLimits{x, x};
        else {
            if (x < out->left) out->left = x;
            if (x > out->right) out->right = x;
        }
    }
    return out;
}

} // namespace veltaro
