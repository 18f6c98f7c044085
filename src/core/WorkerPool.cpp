#include "core/WorkerPool.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace veltaro {

std::size_t usable_threads() {
    // More threads than this gain nothing on the reader's piece sizes.
    constexpr std::size_t MAX_THREADS = 32;
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, MAX_THREADS);
}

WorkerPool::WorkerPool(std::size_t threads) {
    threads = std::max<std::size_t>(threads, 1);
    threads_.reserve(threads);
    try {
        for (std::size_t t = 0; t < threads; ++t) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for still do every task.
        if (threads_.empty()) throw;
    }
}

WorkerPool::~WorkerPool() {
    {
        std::unique_lock lock(mutex_);
        job_done_.wait(lock, [&] { return unfinished_ == 0; });
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& t : threads_) t.join();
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
    // As many threads as there are tasks; waking the others only costs.
    for (std::size_t i = 0; i < std::min(count, threads_.size()); ++i) work_ready_.notify_one();
}

void WorkerPool::wait() {
    std::unique_lock lock(mutex_);
    job_done_.wait(lock, [&] { return unfinished_ == 0; });
    task_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkerPool::run(std::size_t count, Task task, bool worth_threads) {
    if (count <= 1 || !worth_threads) {
        for (std::size_t i = 0; i < count; ++i) task(i);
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
        const std::size_t index = next_++;
        lock.unlock();
        try {
            task_(index);
        } catch (...) {
            std::lock_guard failure_lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
        lock.lock();
        if (--unfinished_ == 0) job_done_.notify_all();
    }
}

} // namespace veltaro
