// The derived channels' figures over 1,000,000 generated rows, printed as
// "NAME VALUE UNIT" lines (the median of repeated runs, parse included):
//   channel_eval_1m_ms      ms  a formula of five operators over four columns
//   channel_integral_1m_ms  ms  integral() of one column on its time line
//   channel_avg_1m_ms       ms  avg() over one second of the same column
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/channels/ChannelEvaluation.h"
#include "core/channels/ChannelExpression.h"

using namespace veltaro;

namespace {

constexpr std::size_t ROWS = 1'000'000;
constexpr int RUNS = 15;

// A flight-like file: 100 rows a second, a few missing values in each column.
Dataset generated(std::vector<double>& seconds) {
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> u(ROWS), i(ROWS), alt(ROWS), speed(ROWS);
    seconds.resize(ROWS);
    for (std::size_t r = 0; r < ROWS; ++r) {
        seconds[r] = double(r) * 0.01;
        u[r] = 22.0 + 0.1 * noise(random);
        i[r] = 30.0 + 5.0 * std::sin(double(r) * 1e-3) + noise(random);
        alt[r] = 100.0 + 50.0 * std::sin(double(r) * 1e-4);
        speed[r] = 15.0 + noise(random);
        if (r % 997 == 0) u[r] = std::numeric_limits<double>::quiet_NaN();
        if (r % 1009 == 0) i[r] = std::numeric_limits<double>::quiet_NaN();
    }
    return Dataset({Column::floats("U Bat (V)", std::move(u)), Column::floats("Strom (A)", std::move(i)),
                    Column::floats("Höhe (m)", std::move(alt)), Column::floats("Speed", std::move(speed))});
}

double median_ms(const char* text, const Dataset& data, const std::vector<double>& seconds) {
    std::vector<double> times;
    double check = 0.0;
    for (int run = 0; run < RUNS; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        auto parsed = check_channel(text, data.names());
        const std::vector<double> values = evaluate_channel(std::get<ChannelExpression>(parsed), data, seconds);
        const auto t1 = std::chrono::steady_clock::now();
        check += values[ROWS / 2];
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    if (std::isnan(check)) std::fprintf(stderr, "%s: no value in the middle row\n", text);
    return times[times.size() / 2];
}

} // namespace

int main() {
    std::vector<double> seconds;
    const Dataset data = generated(seconds);
    std::printf("channel_eval_1m_ms %.3f ms\n",
                median_ms("[U Bat (V)] * [Strom (A)] + [Höhe (m)] / 2 - [Speed] * 3", data, seconds));
    std::printf("channel_integral_1m_ms %.3f ms\n", median_ms("integral([Strom (A)])", data, seconds));
    std::printf("channel_avg_1m_ms %.3f ms\n", median_ms("avg([Strom (A)], 1)", data, seconds));
    return 0;
}
