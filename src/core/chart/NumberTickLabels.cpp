#include "core/chart/NumberTickLabels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace veltaro {

namespace {

constexpr int MAX_PLAIN_DIGITS = 10;
constexpr int MAX_PLAIN_DECIMALS = 6;
// Beyond this a step has no decimal digits a double can tell apart.
constexpr int MAX_DECIMALS = 17;

// The decimals a step needs: 0.25 two, 5 none, 2e-7 seven.
int decimals_of(double step) {
    for (int d = 0; d < MAX_DECIMALS; ++d) {
        double scaled = step * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) <= 1e-6 * scaled) return d;
    }
    return MAX_DECIMALS;
}

std::string fixed(double value, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // A value that rounds to zero is written without a sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// The digits before the decimal point of the largest magnitude (at least one).
int integer_digits(double magnitude) {
    return magnitude >= 1.0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
}

std::string superscript(int n) {
    static const char* const DIGITS[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string digits = std::to_string(std::abs(n));
    std::string text = n < 0 ? "⁻" : "";
    for (char c : digits) text += DIGITS[c - '0'];
    return text;
}

// A round offset (a whole multiple of `unit`) written without trailing zeros.
std::string offset_text(double offset, double unit_exponent) {
    std::string text;
    if (std::abs(offset) < 1e15) {
        text = fixed(offset, std::max(0, int(-unit_exponent)));
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", offset);
        text = buffer;
    }
    return (offset < 0 ? "" : "+") + text;
}

} // namespace

TickLabels number_tick_labels(std::span<const double> ticks, double step) {
    assert(step > 0);
    TickLabels result;
    double magnitude = 0, lowest = INFINITY, highest = -INFINITY;
    for (double t : ticks) {
        if (!std::isfinite(t)) continue;
        magnitude = std::max(magnitude, std::abs(t));
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
    const int decimals = decimals_of(step);
    auto label_each = [&](auto&& text_of) {
        result.labels.reserve(ticks.size());
        for (double t : ticks) {
            if (!std::isfinite(t)) { result.labels.emplace_back(); continue; }
            if (std::abs(t) < step * 1e-9) t = 0;
            result.labels.push_back(text_of(t));
        }
    };

    const bool only_zero = magnitude == 0;
    const bool plain_fits = integer_digits(magnitude) + decimals <= MAX_PLAIN_DIGITS && decimals <= MAX_PLAIN_DECIMALS;
    if (only_zero) {
        label_each([](double) { return std::string("0"); });
        return result;
    }
    if (plain_fits) {
        label_each([&](double t) { return fixed(t, decimals); });
        return result;
    }
    // Ticks that lie close together far from zero differ only in their last
    // digits: those are what the labels show.
    const double spread = highest - lowest;
    const bool close_together = magnitude > 0 && spread < magnitude * 1e-3;
    if (close_together) {
        const double unit_exponent = spread > 0 ? std::floor(std::log10(spread)) + 1 : std::floor(std::log10(step)) + 1;
        const double unit = std::pow(10.0, unit_exponent);
        const double offset = std::floor(lowest / unit) * unit;
        label_each([&](double t) { return fixed(t - offset, decimals); });
        result.common = offset_text(offset, unit_exponent);
        return result;
    }
    const int exponent = int(std::floor(std::log10(magnitude)));
    const double scale = std::pow(10.0, exponent);
    const int scaled_decimals = std::min(decimals_of(step / scale), MAX_PLAIN_DECIMALS);
    label_each([&](double t) { return fixed(t / scale, scaled_decimals); });
    result.common = "×10" + superscript(exponent);
    return result;
}

} // namespace veltaro
