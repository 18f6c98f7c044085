#pragma once
// How the caller of a file read follows its progress and stops it. The readers
// stay plain C++: the window runs a read on a worker thread, receives the
// reports there and forwards them to its own thread.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

namespace veltaro {

// A read that stopped because its cancel flag was set. Deliberately no
// VeltaroError: there is no message for the user, and the caller leaves the
// previous data, chart and status exactly as they were.
class LoadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the load was cancelled"; }
};

// Progress and cancellation of one load, handed down from the dispatcher to the
// reader and to the stages inside it (reading, type normalization).
//
// Contract:
// - `progress(done, total)` is called on the thread that started the load,
//   never concurrently and never from a reader's helper threads. `total` is
//   TOTAL for every report of a load; done/total is the share of the whole
//   load finished. `done` rises; it starts lower again only when a reader
//   starts over (the CSV reader's next encoding). A successful load reports
//   done == total last. Reports come between pieces of work, a few dozen per
//   file, so the callback may post to another thread freely.
// - `cancel` (may be null) is read between pieces of work, also by helper
//   threads. Once it is set the read throws LoadCancelled soon (within one
//   piece: a few megabytes or some ten thousand rows), closes its files and
//   returns nothing. The flag and the callback must outlive the load.
// - A default LoadControl reports nothing and never cancels: the plain calls
//   of the readers behave as before.
class LoadControl {
public:
    using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;
    static constexpr std::uint64_t TOTAL = 1'000'000;

    LoadControl() = default;
    LoadControl(Progress progress, const std::atomic<bool>* cancel);

    bool cancel_requested() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
    // Throws LoadCancelled when the flag is set.
    void throw_if_cancelled() const;

    // The stage of this load that covers the shares [from, to) of this stage's
    // own range (0 <= from <= to <= 1). Reports of the stage land in that range.
    LoadControl stage(double from, double to) const;
    // Reports that `fraction` (clamped to 0..1) of this stage is done, then
    // throws LoadCancelled when the flag is set. The one call a reader makes
    // between two pieces of its work.
    void advance(double fraction) const;

private:
    Progress progress_;
    const std::atomic<bool>* cancel_ = nullptr;
    double from_ = 0.0, to_ = 1.0;
};

} // namespace veltaro
