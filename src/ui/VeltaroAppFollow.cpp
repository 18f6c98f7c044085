// "Datei verfolgen": the current file is watched while a logger writes it.
// A CSV file's or a log's appended records become rows of the current data;
// anything else (a file cut short or replaced, rows that would read otherwise
// in the whole file) is read again whole, on a worker. Neither is stored in
// the history: the file was stored when it was opened, and F5 stores it again.
#include <QAction>
#include <cmath>

#include "core/data/DataFileLoader.h"
#include "core/data/ImportSettings.h"
#include "ui/FailureText.h"
#include "ui/JobRunner.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/FileWatch.h"
#include "ui/chart/NavigationToolbar.h"

namespace veltaro::ui {

void VeltaroApp::_build_follow() {
    file_watch_ = new FileWatch(this);
    follow_action_ = new QAction(this);
    follow_action_->setCheckable(true);
    connect(follow_action_, &QAction::toggled, this, [this](bool on) { set_following(on); });
    connect(file_watch_, &FileWatch::maybe_changed, this, [this] { _follow_poll(); });
    chart_tab->toolbar->addAction(follow_action_);
    chart_->set_follow_action(follow_action_);
}

void VeltaroApp::set_following(bool on) {
    // Only a file read from disk can grow; a stored import or a workbook cannot be followed.
    const DataFileLoader::FileKind kind = DataFileLoader::kind_of(load_.path());
    const bool followable = load_.has_data() && !load_.from_history() && !load_.path().empty() &&
                            (kind == DataFileLoader::FileKind::Csv || kind == DataFileLoader::FileKind::Log);
    on = on && followable;
    if (follow_action_->isChecked() != on) follow_action_->setChecked(on);
    appender_.reset();
    followed_identity_.reset();
    if (!on) {
        file_watch_->stop();
        followed_path_.clear();
        return;
    }
    followed_path_ = load_.path();
    file_watch_->watch(followed_path_);
    // What the window shows may be older than the file: it is read once more,
    // which also tells where its complete records end; after the work that
    // runs now, if any (the first look finds no known state of the file).
    if (!jobs_->busy()) _follow_read_whole();
}

void VeltaroApp::_follow_poll() {
    const bool still_current = load_.has_data() && !load_.from_history() && load_.path() == followed_path_;
    if (!still_current) {
        set_following(false);
        return;
    }
    if (jobs_->busy()) return;  // a read or a store runs: the next look comes soon
    // A showing costs the appended rows and a paint of the chart: a logger
    // writing all the time is shown about once a second, each write within a second.
    if (follow_shown_.isValid() && follow_shown_.elapsed() < FOLLOW_SPACING_MS) return;
    if (!appender_) {
        // A file not followed from a known read: any change is read whole.
        if (identity_of(followed_path_) != followed_identity_) _follow_read_whole();
        return;
    }
    AppendOutcome out = appender_->poll();
    if (out.read_whole != FullReadReason::None) {
        _follow_read_whole();
        return;
    }
    if (!out.rows) return;
    Dataset grown = load_.file_data()->with_rows_of(*out.rows);
    // The time lines of the rows before stay as they were: only the new rows' are worked out.
    std::optional<TimelineCandidates> candidates = grown_timeline_candidates(load_.candidates(), grown, *out.rows);
    _follow_show(ReadData{}, std::move(grown), std::move(candidates));
}

void VeltaroApp::_follow_read_whole() {
    const std::string path = followed_path_;
    appender_.reset();
    auto identity = std::make_shared<std::optional<FileIdentity>>();
    auto read = std::make_shared<ReadData>();
    auto appender = std::make_shared<std::unique_ptr<FileAppender>>();
    // The read covers exactly the file as it was before it when nothing changed
    // around it; the follower goes on from there, made here too (a log's reads
    // the file once more).
    // Its curves come with their drawing at the chart's area, as an open's do:
    // the first paint after it walks no points.
    auto work = [inner = load_.read_file_work(path, _y_list_state(), user_settings_of(load_.meta()), _chart_area()),
                 path, identity, read, appender](const LoadControl& control) {
        const std::optional<FileIdentity> before = identity_of(path);
        *read = inner(control);
        if (!before || identity_of(path) != before) return;
        *identity = before;
        *appender = make_file_appender(path, *read->file_data, read->meta, *before);
    };
    jobs_->read(_reading_text(path), std::move(work), [this, read, identity, appender, path](std::exception_ptr failure) {
        if (path != followed_path_) return;
        // Tried again once the file changes once more.
        followed_identity_ = identity_of(path);
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const LoadCancelled&) {
            set_following(false);
            return;
        } catch (const std::exception& e) {
            // A file caught half written: the next change reads it again.
            set_status(failure_text(e, translator_));
            return;
        }
        _follow_show(std::move(*read), {});
        if (*identity) followed_identity_ = *identity;
        else followed_identity_.reset();  // changed while read: read again at the next look
        appender_ = std::move(*appender);
    });
}

void VeltaroApp::_follow_show(ReadData read, std::optional<Dataset> grown,
                              std::optional<TimelineCandidates> candidates) {
    // The chart follows the end while it shows the end, and keeps its zoom otherwise.
    const std::optional<XLimits> extent = chart_->full_xlim();
    const QCPRange shown = chart_->plot()->xAxis->range();
    const bool whole = !zoom_narrows(chart_->zoom(), chart_->last_plot_x_label());
    const double eps = extent ? std::max(std::fabs(extent->right - extent->left), 1.0) * 1e-9 : 0.0;
    const bool at_end = extent && shown.upper >= extent->right - eps;
    if (whole) views_.forget_zoom();
    if (grown) {
        // The chart's drawing goes on with the new rows where it showed every row.
        std::optional<GrownFrom> drawn;
        if (chart_->plotted_view())
            drawn = GrownFrom{&*chart_->plotted_view(), chart_->plotted_x(), chart_->take_curves()};
        read = LoadFlow::prepare(LoadedFile{std::move(*grown), load_.meta()}, _y_list_state(), {},
                                 load_.channel_definitions(), {}, std::move(candidates), std::move(drawn));
    }
    LoadRequest request{load_.path(), false, false, "status_load_failed", {}};
    request.settings = user_settings_of(load_.meta());
    _apply_read(std::move(read), request);
    const std::optional<XLimits> now = chart_->full_xlim();
    if (!whole && at_end && now) {
        chart_->plot()->xAxis->setRange(now->right - shown.size(), now->right);
        chart_->plot()->replot(QCustomPlot::rpQueuedReplot);
    }
    set_status(_loaded_status(*load_.file_data()));
    follow_shown_.start();
}

} // namespace veltaro::ui
