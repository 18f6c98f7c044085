// The progress a worker publishes and the window's timer reads: one report is
// read whole, and the scale for huge totals keeps what the bar shows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "core/SharedProgress.h"

using namespace veltaro;

TEST(SharedProgress, KeepsTheShareAndWhetherAllIsDoneAtAnyTotal) {
    constexpr std::uint64_t G = std::uint64_t(1) << 32;
    const struct {
        std::uint64_t done, total;
    } cases[] = {
        {0, 0},          {5, 0},           {0, 10},         {3, 10},          {10, 10},
        {12, 10},        {G - 2, G - 1},   {G - 1, G},      {G, G},           {G - 1, G + 1},
        {G, G + 1},      {3 * G, 7 * G},   {~0ull - 1, ~0ull}, {~0ull, ~0ull}, {1, ~0ull},
        {40 * G + 1, 40 * G + 2},
    };
    for (const auto& c : cases) {
        SharedProgress progress;
        progress.publish(c.done, c.total);
        const ProgressReport read = progress.read();
        const std::string where = std::to_string(c.done) + " of " + std::to_string(c.total);
        EXPECT_EQ(read.total == 0, c.total == 0) << where;
        if (c.total == 0) continue;
        EXPECT_EQ(read.done >= read.total, c.done >= c.total) << where;
        const double share = double(std::min(c.done, c.total)) / double(c.total);
        EXPECT_NEAR(double(read.done) / double(read.total), share, 0x1p-29) << where;
        if (c.total < G) EXPECT_EQ(read.done, std::min(c.done, c.total)) << where;
    }
    SharedProgress progress;
    progress.publish(3, 4);
    progress.reset();
    EXPECT_EQ(progress.read().total, 0u);
    EXPECT_EQ(progress.read().done, 0u);
}

TEST(SharedProgress, AReaderNeverPairsTheDoneOfOneReportWithTheTotalOfAnother) {
    // Two jobs one after the other over and over: a small one that is always
    // finished and a large one that never is.
    SharedProgress progress;
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (std::uint64_t k = 0; !stop.load(); ++k) {
            progress.publish(1000 + k % 7, 1000 + k % 7);
            progress.publish(k % 1000, 1'000'000);
        }
    });
    for (int i = 0; i < 200'000; ++i) {
        const ProgressReport read = progress.read();
        const bool small_job_done = read.total < 2000 && read.done == read.total;
        const bool large_job_under_way = read.total == 1'000'000 && read.done < 1000;
        const bool nothing_yet = read.total == 0 && read.done == 0;
        ASSERT_TRUE(small_job_done || large_job_under_way || nothing_yet) << read.done << " of " << read.total;
    }
    stop = true;
    writer.join();
}
