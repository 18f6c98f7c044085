#pragma once
// Deterministic random streams for the benchmark inputs: the same seed and
// stream number give the same numbers on every machine and compiler (no
// std::*_distribution, whose results the standard leaves open).
#include <cmath>
#include <cstdint>
#include <numbers>

namespace veltaro::benchgen {

// xoshiro256** seeded through splitmix64 from (seed, stream).
class RandomStream {
public:
    RandomStream() : RandomStream(0, 0) {}
    RandomStream(std::uint64_t seed, std::uint64_t stream) {
        std::uint64_t x = seed ^ (stream * 0x9E3779B97F4A7C15ULL);
        for (std::uint64_t& word : s_) word = splitmix(x);
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform integer in [low, high); the modulo bias is far below what a benchmark input cares about.
    std::int64_t integer(std::int64_t low, std::int64_t high) {
        return low + std::int64_t(next() % std::uint64_t(high - low));
    }
    // Standard normal (Box-Muller; one value per call, so the stream stays in step with the rows).
    double normal() {
        const double u1 = 1.0 - uniform(); // (0, 1]: the logarithm stays finite
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }
    double normal(double mean, double sigma) { return mean + sigma * normal(); }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t s_[4];
};

// Rounds half to even at `decimals` places; -0.0 becomes 0.0, so no text says "-0,00".
inline double round_to(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale + 0.0;
}

} // namespace veltaro::benchgen
