/*
 * Runs one read or store at a time and swaps the status line for a progress bar meanwhile. read()
 * and store() wrap the work with a progress callback and pass it to start(); the callback
 * publishes numbers, a timer picks them up for the bar, and ended() restores the window before
 * reporting the outcome. A read blocks input and can be cancelled, while a store leaves the window
 * usable until another request has to wait. Callers ask must_wait() first, because start()
 * requires an idle runner.
 */
#include "ui/JobRunner.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cassert>

#include "ui/InputGuard.h"
#include "ui/JobProgressBar.h"

namespace veltaro::ui {

namespace {
// How often the bar follows the worker's reports: smooth enough to the eye,
// rare enough to cost the event loop nothing.
constexpr int POLL_MS = 50;
} // namespace

JobRunner::JobRunner(QWidget* window, JobProgressBar* progress, QWidget* status_line, const Translator& translator)
    : QObject(window), status_line_(status_line), progress_(progress), tr_(translator),
      guard_(new InputGuard(window)), poll_(new QTimer(this)) {
    // Without this the guard would swallow clicks on the bar's Cancel button during a read.
    guard_->let_through(progress_);
    poll_->setInterval(POLL_MS);
    connect(poll_, &QTimer::timeout, this, [this] { show_progress(); });
    connect(progress_, &JobProgressBar::cancel_requested, this, [this] { cancel(); });
    progress_->hide();
}

// The guard is the window's child, not the runner's: left active, it would go on dropping input
// after the runner is gone.
JobRunner::~JobRunner() { guard_->set_active(false); }

// The callback touches only progress_units_ and no widget, leaving the bar to the timer. It and
// the control point into this runner, which must therefore outlive the work.
void JobRunner::read(JobText text, std::function<void(const LoadControl&)> work, Done done) {
    LoadControl control(
        [this](std::uint64_t done_units, std::uint64_t total_units) { progress_units_.publish(done_units, total_units); },
        &cancel_);
    start(Phase::Reading, std::move(text), [work = std::move(work), control] { work(control); }, std::move(done));
}

// The work gets no cancel flag, so a store runs to its end.
void JobRunner::store(JobText text, std::function<void(const Report&)> work, Done done) {
    Report report = [this](std::uint64_t done_units, std::uint64_t total_units) {
        progress_units_.publish(done_units, total_units);
    };
    start(Phase::Storing, std::move(text), [work = std::move(work), report] { work(report); }, std::move(done));
}

void JobRunner::start(Phase phase, JobText text, std::function<void()> work, Done done) {
    assert(phase_ == Phase::Idle && phase != Phase::Idle);
    phase_ = phase;
    text_ = std::move(text);
    done_ = std::move(done);
    // Cleared before the job starts, or a cancel or a full count left by the previous job would
    // apply to this one.
    cancel_ = false;
    progress_units_.reset();
    retranslate();
    progress_->begin(phase == Phase::Reading);
    status_line_->hide();
    progress_->show();
    guard_->set_active(phase == Phase::Reading);
    poll_->start();
    job_.start(std::move(work), [this](std::exception_ptr failure) { ended(failure); });
}

// False means go ahead; true means the caller must drop the request now. During a store the first
// request is kept and run later, and a second is refused with a note. During a read even the first
// is refused.
bool JobRunner::must_wait(std::function<void()> retry) {
    if (phase_ == Phase::Idle) return false;
    const bool can_wait = phase_ == Phase::Storing && !retry_;
    if (!can_wait) {
        progress_->set_note(QString::fromStdString(tr_.tr("job_refused_note")));
        return true;
    }
    retry_ = std::move(retry);
    // From now on input is dropped as in a read, until ended() lifts the guard.
    guard_->set_active(true);
    progress_->set_note(QString::fromStdString(tr_.tr("job_waiting_note")));
    return true;
}

void JobRunner::let_through(QObject* object) { guard_->let_through(object); }

void JobRunner::cancel() {
    if (phase_ != Phase::Reading) return;
    // Only a request: the work goes on until it looks at the flag, and the phase stays Reading
    // until ended().
    cancel_ = true;
    progress_->cancel_button->setEnabled(false);
}

void JobRunner::finish() {
    if (job_.running()) job_.wait();
}

void JobRunner::retranslate() {
    if (phase_ == Phase::Idle) return;
    const std::string& key = finishing() ? text_.finishing_key : text_.key;
    progress_->set_text(QString::fromStdString(tr_.tr(key, text_.values)));
    progress_->set_cancel_text(QString::fromStdString(tr_.tr("job_cancel")));
}

bool JobRunner::finishing() const {
    const ProgressReport units = progress_units_.read();
    // 500 of 500 units counts as finishing; 0 of 0 does not, since nothing has been reported yet.
    // Without a finishing text the bar simply stays full.
    return !text_.finishing_key.empty() && units.total > 0 && units.done >= units.total;
}

void JobRunner::show_progress() {
    // Until the first report (and for work that gives none) the bar only says
    // it is busy; so it does once all is reported and the work finishes, which
    // a full bar standing still would hide.
    if (finishing()) {
        retranslate();
        progress_->set_fraction(-1.0);
        return;
    }
    const ProgressReport units = progress_units_.read();
    // 250 of 1000 gives 0.25; a total of 0 must not be divided by and shows the busy bar.
    progress_->set_fraction(units.total == 0 ? -1.0 : double(units.done) / double(units.total));
}

void JobRunner::ended(std::exception_ptr failure) {
    // Must be read before the phase is reset. A cancelled read ends as LoadCancelled even if the
    // work completed or failed otherwise in the meantime.
    const bool cancelled = phase_ == Phase::Reading && cancel_;
    if (cancelled) failure = std::make_exception_ptr(LoadCancelled());
    phase_ = Phase::Idle;
    poll_->stop();
    guard_->set_active(false);
    progress_->hide();
    status_line_->show();
    // Moved out and cleared before the call, because the callback may start the next job, which
    // sets done_ anew.
    Done done = std::move(done_);
    done_ = nullptr;
    std::function<void()> retry = std::move(retry_);
    // must_wait() tests this to see whether a request is already waiting, and a moved-from
    // function need not be empty.
    retry_ = nullptr;
    if (done) done(failure);
    // After the outcome is on screen: the waiting request starts from a settled window.
    if (retry) QTimer::singleShot(0, this, std::move(retry));
}

} // namespace veltaro::ui
