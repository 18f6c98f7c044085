#include "core/table/RowSampling.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/data/Dataset.h"
#include "core/timeline/ActiveViewBuilder.h"

namespace veltaro {

namespace {

// Rows closer than this below a threshold still meet it: elapsed times are
// differences of floating-point values and must not miss a step by rounding.
constexpr double THRESHOLD_TOLERANCE = 1e-09;

std::vector<std::size_t> first_rows(std::size_t count) {
    std::vector<std::size_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = i;
    return out;
}

// Takes a row whenever its elapsed time reaches the threshold, which then grows
// by exactly one step (not to the next multiple above the row), so after a gap
// the following rows are taken one by one until the threshold catches up.
// `elapsed(i)` gives nullopt for a row without a time.
template <class Elapsed>
std::vector<std::size_t> threshold_walk(std::size_t rows, std::size_t point_count, int step, Elapsed elapsed) {
    std::vector<std::size_t> out;
    double threshold = 0.0;
    for (std::size_t i = 0; i < rows && out.size() < point_count; ++i) {
        std::optional<double> e = elapsed(i);
        // Written as "reaches" so that a not-a-number elapsed time is never taken.
        if (!e || !(*e + THRESHOLD_TOLERANCE >= threshold)) continue;
        out.push_back(i);
        threshold += step;
    }
    if (out.empty()) out.push_back(0);
    return out;
}

bool ends_with_ms(std::string_view label) {
    std::string_view s = trim(label);
    if (s.size() < 3) return false;
    std::string_view tail = s.substr(s.size() - 3);
    return tail[0] == '_' && (tail[1] == 'm' || tail[1] == 'M') && (tail[2] == 's' || tail[2] == 'S');
}

} // namespace

RowSample build_sample_indices(const Column& timeline, std::size_t row_count, int point_count, int step_seconds,
                               std::string_view mode, std::string_view x_label) {
    if (row_count == 0) return {{}, "leer"};
    const std::size_t points = std::size_t(std::max(point_count, 1));
    const int step = std::max(step_seconds, 1);
    const std::size_t rows = std::min(row_count, timeline.size());

    if (mode == "datetime") {
        Column coerced;
        const Column& times = timeline.is_datetime() ? timeline : (coerced = datetime_coercion(timeline));
        const auto& us = times.int_values();
        auto first = std::find_if(us.begin(), us.begin() + std::ptrdiff_t(rows),
                                  [](std::int64_t v) { return v != MISSING_DATETIME; });
        if (first == us.begin() + std::ptrdiff_t(rows)) return {first_rows(std::min(points, row_count)), "index"};
        const std::int64_t start = *first;
        return {threshold_walk(rows, points, step,
                               [&](std::size_t i) -> std::optional<double> {
                                   if (us[i] == MISSING_DATETIME) return std::nullopt;
                                   return double(us[i] - start) / double(US_PER_SECOND);
                               }),
                "datetime"};
    }

    if (mode == "numeric" && is_numeric_time_axis_name(x_label)) {
        Column coerced;
        const Column& numbers = timeline.is_numeric() ? timeline : (coerced = numeric_coercion(timeline));
        std::size_t first = 0;
        while (first < rows && std::isnan(numbers.number_at(first))) ++first;
        if (first == rows) return {first_rows(std::min(points, row_count)), "index"};
        const double start = numbers.number_at(first);
        const double factor = ends_with_ms(x_label) ? 0.001 : 1.0;
        return {threshold_walk(rows, points, step,
                               [&](std::size_t i) -> std::optional<double> {
                                   double v = numbers.number_at(i);
                                   if (std::isnan(v)) return std::nullopt;
                                   return (v - start) * factor;
                               }),
                "datetime"};
    }

    // The step counts rows: the positions follow from arithmetic alone.
    RowSample out{{}, std::string(mode)};
    const std::size_t taken = std::min(points, (row_count - 1) / std::size_t(step) + 1);
    out.positions.reserve(taken);
    for (std::size_t k = 0; k < taken; ++k) out.positions.push_back(k * std::size_t(step));
    return out;
}

} // namespace veltaro
