#include "ui/OffThreadRelease.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace veltaro::ui {

namespace {

using Held = std::vector<std::shared_ptr<const void>>;

// One thread for the program's lifetime that drops what it is handed. Started
// once: starting a thread maps its stack, which would wait for a release in
// progress. Never stopped or joined: what is left when the program ends is the
// system's to take back, and the program's end waits for nobody.
class Releaser {
public:
    void hand_over(Held values) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(values));
            if (!started_) {
                started_ = true;
                std::thread([this] { run(); }).detach();
            }
        }
        ready_.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return !queue_.empty(); });
            Held values = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            values.clear();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Held> queue_;
    bool started_ = false;
};

Releaser& releaser() {
    // Never destroyed: its thread may still be freeing while the program ends.
    static Releaser* one = new Releaser;
    return *one;
}

// What waits for the window's event loop to be idle; touched on its thread only.
Held& waiting() {
    static Held* held = new Held;
    return *held;
}

} // namespace

void release_off_thread(Held values) {
    values.erase(std::remove(values.begin(), values.end(), nullptr), values.end());
    if (values.empty()) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !QCoreApplication::instance()) {
        releaser().hand_over(std::move(values));
        return;
    }
    assert(QThread::currentThread() == QCoreApplication::instance()->thread() && "called on the window's thread");
    Held& held = waiting();
    if (held.empty())
        // Once per batch: the loop blocks only when every posted event (the
        // new chart's replot and paint among them) has been handled.
        QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
            [] {
                if (!waiting().empty()) releaser().hand_over(std::exchange(waiting(), Held{}));
            },
            Qt::SingleShotConnection);
    held.insert(held.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
}

} // namespace veltaro::ui
