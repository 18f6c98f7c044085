#pragma once
// The measurements of the wide tables as functions of the row: row i lies at
// i seconds of signal time. Smooth parts are sums of sinusoids whose periods
// and phases come from the seed; each column's noise comes from a stream of
// its own, consumed in row order, so a shorter file is a prefix of a longer one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Random.h"

namespace veltaro::benchgen {

inline constexpr std::array<const char*, 8> MEASURES = {
    "Spannung (V)", "Strom (A)", "H\xC3\xB6he (m)", "Temp (\xC2\xB0" "C)", "Drehzahl", "Gas (%)", "Lage X", "Lage Y"};
// Decimals of Time_s and then of each measurement.
inline constexpr std::array<int, 9> DECIMALS = {3, 3, 2, 1, 1, 1, 1, 2, 2};

// Time_s and the eight measurements of one row, already rounded to DECIMALS.
using MeasurementRow = std::array<double, 9>;

class Signals {
public:
    explicit Signals(std::uint64_t seed) : jitter_(seed, 100) {
        RandomStream shape(seed, 0);
        for (Wave& w : throttle_) {
            w.period = shape.uniform(20.0, 3600.0);
            w.phase = shape.uniform(0.0, 2 * std::numbers::pi);
            w.weight = shape.uniform(0.3, 1.0);
            weight_sum_ += w.weight;
        }
        altitude_phase_ = shape.uniform(0.0, 2 * std::numbers::pi);
        for (std::size_t c = 0; c < noise_.size(); ++c) noise_[c] = RandomStream(seed, 1 + c);
    }

    // Throttle 0..1 at time t (seconds): a few slow and fast sinusoids, periods 20 s .. 1 h.
    double throttle(double t) const {
        double acc = 0.0;
        for (const Wave& w : throttle_) acc += w.weight * std::sin(2 * std::numbers::pi * t / w.period + w.phase);
        return std::clamp(0.5 + 0.9 * acc / weight_sum_, 0.0, 1.0);
    }

    // The next row. Time_s is the wide file's logger clock: one row per second
    // plus up to 50 ms of jitter (other time grids replace it).
    MeasurementRow next_row() {
        const double t = double(row_++);
        std::array<double, 8> n;
        for (std::size_t c = 0; c < n.size(); ++c) n[c] = noise_[c].normal();
        const double jitter = jitter_.uniform(0.0, 0.05);
        constexpr double tau = 2 * std::numbers::pi;

        const double gas = throttle(t);
        const double strom = std::max(0.5 + 60.0 * std::pow(gas, 1.5) + 0.3 * n[1], 0.0);
        const double cycle = std::fmod(t, 1800.0) / 1800.0; // a fresh pack every 30 minutes
        const double spannung = 12.6 - 2.0 * cycle - 0.015 * strom + 0.01 * n[0];
        const double hoehe = std::max(100.0 + 60.0 * std::sin(tau * t / 600.0 + altitude_phase_) +
                                          20.0 * std::sin(tau * t / 97.0 + 1.0) + 0.2 * n[2],
                                      0.0);
        const double temp = 20.0 + 5.0 * std::sin(tau * t / 86400.0) + 0.1 * strom + 0.05 * n[3];
        const double drehzahl = std::max(9500.0 * gas + 30.0 * n[4], 0.0);
        const double gas_pct = std::clamp(100.0 * gas + 0.5 * n[5], 0.0, 100.0);
        const double lage_x = 10.0 * std::sin(tau * t / 13.0) + 1.5 * n[6];
        const double lage_y = 6.0 * std::sin(tau * t / 7.3 + 0.5) + 1.5 * n[7];

        MeasurementRow row = {t + jitter, spannung, strom, hoehe, temp, drehzahl, gas_pct, lage_x, lage_y};
        // Rounded once here, so the texts, the workbook's numbers and every reader agree on one decimal value.
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = round_to(row[c], DECIMALS[c]);
        return row;
    }

private:
    struct Wave {
        double period = 0, phase = 0, weight = 0;
    };
    std::array<Wave, 6> throttle_;
    double weight_sum_ = 0.0;
    double altitude_phase_ = 0.0;
    std::array<RandomStream, 8> noise_;
    RandomStream jitter_;
    std::int64_t row_ = 0;
};

} // namespace veltaro::benchgen
