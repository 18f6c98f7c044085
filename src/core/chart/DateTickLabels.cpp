#include "core/chart/DateTickLabels.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/data/Values.h"
#include "core/timeline/DayNumber.h"

namespace veltaro {

namespace {

// The parts of a date-time label, coarsest first.
enum Part { YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, FRACTION, PART_COUNT };

// What stands before each part when it follows the one before it.
constexpr std::array<const char*, PART_COUNT> SEPARATOR = {"", "-", "-", " ", ":", ":", "."};

constexpr double SECONDS_PER_DAY = 86400.0;

using Fields = std::array<unsigned, PART_COUNT>;

// A tick to the millisecond, the finest a label shows: a tick a hair below a
// whole second still reads as that second.
std::optional<Fields> fields_of(double day_number) {
    std::optional<DateTimeUs> us = from_day_number(day_number);
    if (!us) return std::nullopt;
    DateTimeUs rounded = static_cast<DateTimeUs>(std::llround(double(*us) / 1000.0)) * 1000;
    CivilDateTime c = civil_from_us(rounded);
    return Fields{unsigned(c.year), c.month, c.day, c.hour, c.minute, c.second, c.micro / 1000};
}

// The finest part a step needs, and for FRACTION how many digits of a second.
// Steps of hours end at the minute: an hour is written as "14:00".
struct Finest {
    Part part;
    int digits = 0;
};

Finest finest_part(double step_days) {
    const double seconds = step_days * SECONDS_PER_DAY;
    // Tolerances keep a step computed a hair short in its own unit.
    if (step_days >= 365.0 - 1e-6) return {YEAR};
    if (step_days >= 28.0 - 1e-6) return {MONTH};
    if (step_days >= 1.0 - 1e-9) return {DAY};
    if (seconds >= 60.0 - 1e-6) return {MINUTE};
    if (seconds >= 1.0 - 1e-6) return {SECOND};
    // As many digits as the step has, up to milliseconds: 0.5 s one, 0.05 s two.
    int digits = 1;
    while (digits < 3) {
        double scaled = seconds * std::pow(10.0, digits);
        if (std::abs(scaled - std::round(scaled)) < 1e-6) break;
        ++digits;
    }
    return {FRACTION, digits};
}

std::string part_text(const Fields& f, Part part, int fraction_digits) {
    char buffer[16];
    if (part == YEAR) std::snprintf(buffer, sizeof buffer, "%04u", f[YEAR]);
    else if (part == FRACTION) std::snprintf(buffer, sizeof buffer, "%03u", f[FRACTION]);
    else std::snprintf(buffer, sizeof buffer, "%02u", f[part]);
    std::string text = buffer;
    if (part == FRACTION) text.resize(std::size_t(fraction_digits));
    return text;
}

std::string parts_text(const Fields& f, int first, int last, int fraction_digits) {
    std::string text;
    for (int p = first; p <= last; ++p) {
        if (p > first) text += SEPARATOR[std::size_t(p)];
        text += part_text(f, Part(p), fraction_digits);
    }
    return text;
}

} // namespace

TickLabels date_tick_labels(std::span<const double> tick_days, double step_days) {
    assert(step_days > 0);
    std::vector<std::optional<Fields>> fields;
    fields.reserve(tick_days.size());
    const Fields* first = nullptr;
    const Fields* last = nullptr;
    for (double day : tick_days) fields.push_back(fields_of(day));
    for (const auto& f : fields)
        if (f) {
            if (!first) first = &*f;
            last = &*f;
        }

    const Finest finest = finest_part(step_days);
    // The coarsest part that differs between the first and the last tick; the
    // ticks ascend, so every tick between them shares what those two share.
    int coarsest = finest.part;
    if (first) {
        for (int p = YEAR; p < finest.part; ++p)
            if ((*first)[std::size_t(p)] != (*last)[std::size_t(p)]) { coarsest = p; break; }
    }
    // Parts that mean nothing alone take their neighbour along.
    const bool minute_needs_hour = coarsest == MINUTE;
    const bool fraction_needs_second = coarsest == FRACTION;
    const bool day_needs_month = coarsest == DAY;
    const bool month_needs_year = coarsest == MONTH && finest.part == MONTH;
    if (minute_needs_hour) coarsest = HOUR;
    if (fraction_needs_second) coarsest = SECOND;
    if (day_needs_month) coarsest = MONTH;
    if (month_needs_year) coarsest = YEAR;

    TickLabels result;
    result.labels.reserve(fields.size());
    for (const auto& f : fields)
        result.labels.push_back(f ? parts_text(*f, coarsest, finest.part, finest.digits) : std::string());
    if (first && coarsest > YEAR) result.common = parts_text(*first, YEAR, coarsest - 1, finest.digits);
    return result;
}

} // namespace veltaro
