#pragma once
// A few threads that run numbered tasks for one large job (the CSV reader's
// pieces) while the thread that owns the pool goes on with other work. Plain
// std::thread: the core knows no event loop.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace veltaro {

// The number of threads worth using for one job on this machine (at least 1).
std::size_t usable_threads();

class WorkerPool {
public:
    using Task = std::function<void(std::size_t index)>;

    // A pool of at most `threads` threads (at least 1). They are started when
    // a job first needs them, so a pool whose jobs all run inline never starts
    // one. Never throws for want of threads: the owner's thread then does
    // every task in wait().
    explicit WorkerPool(std::size_t threads);
    // Finishes the running job, then ends the threads; never throws.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads this pool may use, started or not.
    std::size_t threads() const { return wanted_; }

    // Starts task(0) ... task(count - 1) on the pool's threads and returns at
    // once; each thread takes the next index until none is left. One job at a
    // time: the previous one must have been waited for. `task`, and whatever
    // it touches, must stay alive until wait() returns.
    void start(std::size_t count, Task task);
    // Returns when every task of the job has finished; the calling thread
    // takes the tasks no thread has begun yet. Rethrows the first exception a
    // task threw (the other tasks still ran to their end).
    void wait();
    // start() and wait() in one. The tasks run on the calling thread, in
    // order, when threads cannot gain anything: one task, a pool of one
    // thread, or `worth_threads` unset (a job too small to gain from them).
    void run(std::size_t count, Task task, bool worth_threads = true);

private:
    void work();
    // Runs the next task of the job; false when none is left. `lock` holds
    // mutex_ on entry and on return. With `wake_next` another thread is woken
    // first while tasks are left.
    bool run_next(std::unique_lock<std::mutex>& lock, bool wake_next);
    void start_threads(std::size_t wanted);

    std::size_t wanted_;
    std::mutex mutex_;
    std::condition_variable work_ready_, job_done_;
    Task task_;
    std::size_t count_ = 0, next_ = 0, unfinished_ = 0;
    bool stopping_ = false;
    bool cannot_start_threads_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

// Calls range(begin, end) for consecutive ranges that cover [0, count) once,
// a few per thread, on the pool's threads; as one range on the caller's thread
// when `count` is below `min_parallel`. Rethrows as WorkerPool::wait() does.
void run_ranges(WorkerPool& pool, std::size_t count, std::size_t min_parallel,
                const std::function<void(std::size_t begin, std::size_t end)>& range);

} // namespace veltaro
