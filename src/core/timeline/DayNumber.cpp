/*
 * Converts between microsecond counts and fractional day numbers, handling whole days apart from
 * the fraction in both directions.
 */
#include "core/timeline/DayNumber.h"

#include <cmath>

namespace veltaro {

double to_day_number(DateTimeUs us) {
    // Whole days and the rest apart, so the fraction keeps its microseconds.
    std::int64_t days = us / US_PER_DAY;
    std::int64_t rest = us % US_PER_DAY;
    // Division truncates toward zero, so -1 microsecond gives day 0, rest -1; this turns it into
    // day -1, rest US_PER_DAY - 1.
    if (rest < 0) { rest += US_PER_DAY; --days; }
    return double(days) + double(rest) / double(US_PER_DAY);
}

std::optional<DateTimeUs> from_day_number(double day_number) {
    static const double first_day = double(days_from_civil(1, 1, 1));
    static const double end_day = double(days_from_civil(9999, 12, 31)) + 1.0;
    if (!std::isfinite(day_number) || day_number < first_day || day_number >= end_day) return std::nullopt;
    double whole = std::floor(day_number);
    std::int64_t us = std::int64_t(whole) * US_PER_DAY + std::llround((day_number - whole) * double(US_PER_DAY));
    static const DateTimeUs last_us = std::int64_t(end_day) * US_PER_DAY - 1;
    // Rounding late on the last day can reach the following midnight, hence the cap.
    return us > last_us ? last_us : us;
}

} // namespace veltaro
