#include "core/WorkerPool.h"

#include <algorithm>
#include <cassert>
#include <system_error>
#include <utility>

namespace veltaro {

std::size_t usable_threads() {
    // More threads than this gain nothing on the reader's piece sizes.
    constexpr std::size_t MAX_THREADS = 32;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MAX_THREADS);
}

WorkerPool::WorkerPool(std::size_t threads) : wanted_(std::max<std::size_t>(threads, 1)) {}

WorkerPool::~WorkerPool() {
    {
        std::unique_lock lock(mutex_);
        while (run_next(lock, false)) {}
        job_done_.wait(lock, [&] { return unfinished_ == 0; });
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::start_threads(std::size_t wanted) {
    // Fewer threads than asked for still do every task, with the owner's help.
    try {
        while (threads_.size() < wanted) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        cannot_start_threads_ = true;
    }
}

void WorkerPool::start(std::size_t count, Task task) {
    assert(task);
    {
        std::lock_guard lock(mutex_);
        assert(unfinished_ == 0 && "the previous job was not waited for");
        task_ = std::move(task);
        count_ = count;
        next_ = 0;
        unfinished_ = count;
    }
    const std::size_t helpers = std::min(count, wanted_);
    if (threads_.size() < helpers && !cannot_start_threads_) start_threads(helpers);
    // A wake-up costs the waker a system call and, on a busy machine, often
    // its core for a while: the caller wakes one thread, and each thread that
    // takes a task wakes the next while tasks are left, so that the caller is
    // back at its own work at once.
    work_ready_.notify_one();
}

bool WorkerPool::run_next(std::unique_lock<std::mutex>& lock, bool wake_next) {
    if (next_ >= count_) return false;
    const std::size_t index = next_++;
    const bool tasks_left = next_ < count_;
    lock.unlock();
    if (wake_next && tasks_left) work_ready_.notify_one();
    try {
        task_(index);
    } catch (...) {
        std::lock_guard failure_lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
    }
    lock.lock();
    if (--unfinished_ == 0) job_done_.notify_all();
    return true;
}

void WorkerPool::wait() {
    std::unique_lock lock(mutex_);
    while (run_next(lock, false)) {}
    job_done_.wait(lock, [&] { return unfinished_ == 0; });
    task_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkerPool::run(std::size_t count, Task task, bool worth_threads) {
    if (count <= 1 || wanted_ == 1 || !worth_threads) {
        // As on the threads: every task runs, the first failure comes back.
        std::exception_ptr first_failure;
        for (std::size_t i = 0; i < count; ++i) {
            try {
                task(i);
            } catch (...) {
                if (!first_failure) first_failure = std::current_exception();
            }
        }
        if (first_failure) std::rethrow_exception(first_failure);
        return;
    }
    start(count, std::move(task));
    wait();
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_ready_.wait(lock, [&] { return stopping_ || next_ < count_; });
        if (stopping_) return;
        run_next(lock, true);
    }
}

void run_ranges(WorkerPool& pool, std::size_t count, std::size_t min_parallel,
                const std::function<void(std::size_t begin, std::size_t end)>& range) {
    if (count == 0) return;
    // A few ranges per thread even out threads that start late or run slower.
    constexpr std::size_t RANGES_PER_THREAD = 4;
    const bool worth_threads = count >= min_parallel && pool.threads() > 1;
    const std::size_t ranges = worth_threads ? std::min(count, pool.threads() * RANGES_PER_THREAD) : 1;
    auto bound = [&](std::size_t j) { return count / ranges * j + std::min(j, count % ranges); };
    pool.run(ranges, [&](std::size_t j) { range(bound(j), bound(j + 1)); });
}

} // namespace veltaro
