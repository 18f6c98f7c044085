#include "ui/chart/DayNumberTicker.h"

#include <cmath>

#include "core/chart/DateTickLabels.h"
#include "core/data/Values.h"

namespace veltaro::ui {

namespace {
constexpr double SECOND = 1.0 / 86400.0;

struct Step {
    double days;
    int unit; // 0 s, 1 min, 2 h, 3 day, 4 month, 5 year
};
// Calendar-friendly steps, finest first.
const Step STEPS[] = {
    {SECOND / 1000, 0}, {SECOND / 500, 0}, {SECOND / 200, 0}, {SECOND / 100, 0}, {SECOND / 50, 0}, {SECOND / 20, 0},
    {SECOND / 10, 0}, {SECOND / 5, 0}, {SECOND / 2, 0},
    {SECOND, 0}, {2 * SECOND, 0}, {5 * SECOND, 0}, {10 * SECOND, 0}, {15 * SECOND, 0}, {30 * SECOND, 0},
    {60 * SECOND, 1}, {120 * SECOND, 1}, {300 * SECOND, 1}, {600 * SECOND, 1}, {900 * SECOND, 1}, {1800 * SECOND, 1},
    {1.0 / 24, 2}, {2.0 / 24, 2}, {3.0 / 24, 2}, {4.0 / 24, 2}, {6.0 / 24, 2}, {12.0 / 24, 2},
    {1, 3}, {2, 3}, {3, 3}, {7, 3}, {14, 3},
    {30.4375, 4}, {61, 4}, {91.3, 4}, {182.6, 4},
    {365.25, 5}, {730.5, 5}, {1826.25, 5}, {3652.5, 5}, {7305, 5}, {18262.5, 5}, {36525, 5},
};

// A tick's date-time to the millisecond, the finest a label shows: a tick a
// hair below a whole second still reads as that second.
veltaro::DateTimeUs to_us(double day_number) {
    return static_cast<veltaro::DateTimeUs>(std::llround(day_number * double(veltaro::US_PER_DAY) / 1000.0)) * 1000;
}
} // namespace

DayNumberTicker::DayNumberTicker() { setTickCount(6); }

double DayNumberTicker::choose_step(const QCPRange& range) {
    double span = range.size();
    // The finest step under which the span holds fewer than 10 steps, so at
    // most 10 ticks fit; no step is more than 2.5 times the one before, so the
    // span holds at least 4 of the chosen steps and shows at least 4 ticks.
    const Step* chosen = &STEPS[std::size(STEPS) - 1];
    for (const Step& s : STEPS) {
        // The tolerance keeps a span of exactly 10 steps, computed a hair short, out.
        if (span / s.days < 10.0 - 1e-6) { chosen = &s; break; }
    }
    unit_ = static_cast<Unit>(chosen->unit);
    return chosen->days;
}

int DayNumberTicker::getSubTickCount(double) { return 1; }

QVector<double> DayNumberTicker::createTickVector(double tick_step, const QCPRange& range) {
    QVector<double> ticks;
    if (!(tick_step > 0) || !std::isfinite(range.lower) || !std::isfinite(range.upper)) return ticks;
    if (unit_ == Unit::Month || unit_ == Unit::Year) {
        // Months and years are not a fixed number of days: step through the calendar.
        int months = unit_ == Unit::Month ? std::max(1, int(std::lround(tick_step / 30.4375)))
                                          : 12 * std::max(1, int(std::lround(tick_step / 365.25)));
        auto c = veltaro::civil_from_us(to_us(range.lower));
        int y = c.year;
        int m = int(c.month) - 1;
        m -= m % months;
        for (int guard = 0; guard < 64; ++guard) {
            auto t = veltaro::make_datetime(y + m / 12, unsigned(m % 12 + 1), 1);
            if (!t) break;
            double day = double(*t) / double(veltaro::US_PER_DAY);
            if (day > range.upper) break;
            if (day >= range.lower) ticks.push_back(day);
            m += months;
        }
    } else {
        // Each tick from its own index: adding steps up would drift off whole seconds.
        double first = std::ceil(range.lower / tick_step);
        double last = std::floor(range.upper / tick_step);
        for (double i = first; i <= last && ticks.size() < 64; ++i) ticks.push_back(i * tick_step);
    }
    return ticks;
}

TickLabels DayNumberTicker::labels_for(std::span<const double> ticks, double step) const {
    return date_tick_labels(ticks, step);
}

} // namespace veltaro::ui
