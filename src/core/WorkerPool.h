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

    // Starts `threads` threads (at least 1) that wait for work. Throws
    // std::system_error when not even one thread can be had.
    explicit WorkerPool(std::size_t threads);
    // Waits for the running job, then ends the threads; never throws.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::size_t threads() const { return threads_.size(); }

    // Starts task(0) ... task(count - 1) on the pool's threads and returns at
    // once; each thread takes the next index until none is left. One job at a
    // time: the previous one must have been waited for. `task`, and whatever
    // it touches, must stay alive until wait() returns.
    void start(std::size_t count, Task task);
    // Returns when every task of the job has finished. Rethrows the first
    // exception a task threw (the other tasks still ran to their end).
    void wait();
    // start() and wait() in one. With `worth_threads` unset (a job too small
    // to gain from them) the tasks run on the calling thread, in order.
    void run(std::size_t count, Task task, bool worth_threads = true);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable work_ready_, job_done_;
    Task task_;
    std::size_t count_ = 0, next_ = 0, unfinished_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

} // namespace veltaro
