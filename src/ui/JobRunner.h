#pragma once
// The window's long work, one job at a time, on a worker thread: reading a
// file (or an import) and storing an import in the history. While a job runs
// the top bar shows its progress in place of the status line. During a read
// the window takes no input but the Cancel button; a store leaves the window
// usable, and whatever would start new work waits until the store has ended.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "core/SharedProgress.h"
#include "core/data/LoadControl.h"
#include "core/i18n/Translator.h"
#include "ui/BackgroundJob.h"

class QTimer;
class QWidget;

namespace veltaro::ui {

class InputGuard;
class JobProgressBar;

// A catalogue text with its values, translated whenever it is shown.
struct JobText {
    std::string key;
    TrArgs values;
    // Shown instead, with the same values, once the work has reported all its
    // units done but still runs (a store commits after its last row); empty:
    // `key` all along.
    std::string finishing_key = {};
};

class JobRunner : public QObject {
public:
    enum class Phase { Idle, Reading, Storing };
    // Called on the window's thread with what the work threw; null when it
    // returned normally.
    using Done = std::function<void(std::exception_ptr failure)>;
    // Reports rows or bytes done out of a total; called on the worker thread.
    using Report = std::function<void(std::uint64_t done, std::uint64_t total)>;

    // `window`, `progress` and `status_line` (what the progress stands in for)
    // outlive the runner; so does `translator`, read on the window's thread only.
    JobRunner(QWidget* window, JobProgressBar* progress, QWidget* status_line, const Translator& translator);
    // Waits for a running job; its `done` is not called then.
    ~JobRunner() override;

    Phase phase() const { return phase_; }
    bool busy() const { return phase_ != Phase::Idle; }

    // Runs `work` on a worker with a LoadControl whose cancel flag the Cancel
    // button sets. `done` gets LoadCancelled when the user cancelled, even when
    // the work had finished by then: a cancelled read never becomes current.
    // Asserts that no job runs.
    void read(JobText text, std::function<void(const LoadControl&)> work, Done done);
    // Runs `work` on a worker; it reports its rows through the Report it is given.
    // It cannot be cancelled. Asserts that no job runs.
    void store(JobText text, std::function<void(const Report&)> work, Done done);

    // Whether a request to start new work must give way: during a read it is
    // refused with a note under the progress; during a store `retry` runs once
    // the store has ended (the window takes no input until then). False when
    // nothing runs: the caller goes on at once.
    bool must_wait(std::function<void()> retry);
    // Input for `object` still arrives during a read (see InputGuard::let_through).
    void let_through(QObject* object);
    // Stops a read at its next check; nothing else changes until it has ended.
    void cancel();
    // Blocks until the running job has ended and its `done` has run.
    void finish();
    void retranslate();

private:
    void start(Phase phase, JobText text, std::function<void()> work, Done done);
    void show_progress();
    // Whether the work has reported all its units but has not ended yet.
    bool finishing() const;
    void ended(std::exception_ptr failure);

    QWidget* status_line_;
    JobProgressBar* progress_;
    const Translator& tr_;
    InputGuard* guard_;
    QTimer* poll_;
    Phase phase_ = Phase::Idle;
    JobText text_;
    Done done_;
    std::function<void()> retry_;
    // What the worker touches; declared before the job, so that they outlive
    // the wait for its thread when the runner is destroyed.
    std::atomic<bool> cancel_{false};
    SharedProgress progress_units_;
    BackgroundJob job_;
};

} // namespace veltaro::ui
