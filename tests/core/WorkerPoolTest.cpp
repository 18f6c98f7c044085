// The pool behind the CSV reader's parallel pieces: every task of a job runs
// exactly once, whoever runs it, and a job too small for threads stays on the
// caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/WorkerPool.h"

using namespace veltaro;

TEST(WorkerPool, EveryTaskRunsOnceAndAFailureComesBackAfterAllRan) {
    for (std::size_t threads : {1, 2, 5}) {
        WorkerPool pool(threads);
        for (std::size_t count : {0, 1, 2, 7, 40}) {
            // The counters are atomic because tasks may run on several threads at once. A count of
            // 0 checks that a job without tasks still returns.
            std::vector<std::atomic<int>> runs(count);
            // The task refers to runs by reference, so wait() has to come before runs goes out of
            // scope. start() with wait() and then run() use the same counters, which makes 2 the
            // right total.
            pool.start(count, [&](std::size_t i) { ++runs[i]; });
            pool.wait();
            pool.run(count, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 2) << threads << " threads, task " << i;
        }
        std::atomic<int> ran = 0;
        EXPECT_THROW(pool.run(6, [&](std::size_t i) {
            ++ran;
            // Task 2 fails, yet all six tasks count before the exception reaches the caller.
            if (i == 2) throw std::runtime_error("task 2");
        }), std::runtime_error);
        EXPECT_EQ(ran, 6);
        // The pool takes the next job as if nothing had failed.
        pool.run(3, [&](std::size_t) { ++ran; });
        EXPECT_EQ(ran, 9);
    }
}

TEST(WorkerPool, JobsThatThreadsCannotSpeedUpRunOnTheCallersThread) {
    struct Case {
        std::size_t threads, count;
        bool worth_threads;
    };
    // One reason per case: a single thread, a single task, or worth_threads being false.
    for (Case c : {Case{1, 5, true}, Case{4, 1, true}, Case{4, 5, false}}) {
        WorkerPool pool(c.threads);
        // Tasks write to separate slots, so no lock is needed. A slot left unwritten holds an id
        // that matches no running thread and fails too.
        std::vector<std::thread::id> ran_on(c.count);
        pool.run(c.count, [&](std::size_t i) { ran_on[i] = std::this_thread::get_id(); }, c.worth_threads);
        for (auto id : ran_on) EXPECT_EQ(id, std::this_thread::get_id()) << c.threads << " threads, " << c.count;
    }
}

TEST(WorkerPool, RangesCoverEveryIndexOnce) {
    for (std::size_t threads : {1, 3, 8}) {
        WorkerPool pool(threads);
        for (std::size_t count : {0, 1, 5, 31, 1000}) {
            for (std::size_t min_parallel : {std::size_t(1), std::size_t(100)}) {
                std::vector<std::atomic<int>> covered(count);
                run_ranges(pool, count, min_parallel, [&](std::size_t begin, std::size_t end) {
                    // A range must not be empty, so a count of 0 has to lead to no call at all.
                    EXPECT_LT(begin, end);
                    for (std::size_t i = begin; i < end; ++i) ++covered[i];
                });
                for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(covered[i], 1) << threads << " threads, " << count;
            }
        }
    }
}
