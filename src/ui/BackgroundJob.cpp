#include "ui/BackgroundJob.h"

#include <QThread>
#include <cassert>

namespace veltaro::ui {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
}

void BackgroundJob::start(std::function<void()> work, std::function<void(std::exception_ptr)> finished) {
    assert(!thread_);
    failure_ = nullptr;
    finished_ = std::move(finished);
    const std::uint64_t run = ++runs_;
    thread_ = QThread::create([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // Handed to `finished` on the starting thread, which reports it.
            failure_ = std::current_exception();
        }
    });
    // Queued: QThread::finished is emitted on the worker thread. A wait() may
    // have delivered this run already.
    connect(
        thread_, &QThread::finished, this, [this, run] {
            if (thread_ && runs_ == run) deliver();
        },
        Qt::QueuedConnection);
    thread_->start();
}

void BackgroundJob::wait() {
    if (!thread_) return;
    thread_->wait();
    deliver();
}

void BackgroundJob::deliver() {
    assert(thread_ && thread_->isFinished());
    thread_->deleteLater();
    thread_ = nullptr;
    auto finished = std::move(finished_);
    finished_ = nullptr;
    std::exception_ptr failure = failure_;
    failure_ = nullptr;
    if (finished) finished(failure);
}

} // namespace veltaro::ui
