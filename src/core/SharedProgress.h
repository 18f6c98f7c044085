#pragma once
// The progress of work on one thread, followed from another. Done and total
// travel together in one atomic word, so a reader never pairs the done of one
// report (or one job) with the total of another: a bar that jumped to full, or
// a "finishing" text shown before the end, would be the visible result.
#include <atomic>
#include <bit>
#include <cstdint>

namespace veltaro {

struct ProgressReport {
    std::uint64_t done = 0, total = 0;
};

class SharedProgress {
public:
    // Records `done` out of `total`, replacing the last report; any thread,
    // never blocks. Totals of 2^32 and more are kept at a coarser scale, both
    // numbers divided alike, in a way that keeps done < total, done == total
    // and done / total (to 2^-29) as they were.
    void publish(std::uint64_t done, std::uint64_t total) noexcept {
        const int shift = total >> 32 ? std::bit_width(total) - 31 : 0;
        const std::uint64_t unit = std::uint64_t(1) << shift;
        // Rounded up, so that a done short of the total stays short of it.
        const std::uint64_t scaled_total = shift ? (total - 1) / unit + 1 : total;
        std::uint64_t scaled_done = done >= total ? scaled_total : done >> shift;
        if (scaled_done > 0xffff'ffffu) scaled_done = 0xffff'ffffu;  // only a done with no total gets here
        word_.store(scaled_total << 32 | scaled_done, std::memory_order_relaxed);
    }
    // The last report (in the scale publish() chose), or 0 of 0 since reset().
    ProgressReport read() const noexcept {
        const std::uint64_t word = word_.load(std::memory_order_relaxed);
        return {word & 0xffff'ffffu, word >> 32};
    }
    void reset() noexcept { word_.store(0, std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> word_{0};
};

} // namespace veltaro
