#pragma once
// One piece of long work (a file read, a history store) on a thread of its
// own, its end reported back on the thread that started it. The work is plain
// core code: it shares nothing with the window but what the caller captures,
// and talks back only through atomics the caller owns.
#include <QObject>
#include <cstdint>
#include <exception>
#include <functional>

class QThread;

namespace veltaro::ui {

class BackgroundJob : public QObject {
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    // Waits for running work to end; its `finished` is not called then.
    ~BackgroundJob() override;

    // Runs `work` on a new thread. When it has returned, `finished` runs on
    // this object's thread from the event loop, with what `work` threw (null
    // when it returned normally). Asserts that no work is running.
    void start(std::function<void()> work, std::function<void(std::exception_ptr)> finished);
    // True from start() until `finished` has been called.
    bool running() const { return thread_ != nullptr; }
    // Blocks until running work has returned and calls its `finished` at once,
    // so that the caller sees the outcome before it goes on.
    void wait();

private:
    void deliver();

    QThread* thread_ = nullptr;
    std::uint64_t runs_ = 0;
    std::exception_ptr failure_;
    std::function<void(std::exception_ptr)> finished_;
};

} // namespace veltaro::ui
