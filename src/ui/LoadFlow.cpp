/*
 * Reading, storing and reclaiming are handed out as closures that own copies of their inputs;
 * those that touch the history open their own connection, so a worker can run them while the
 * window keeps using the members. A read for the window passes through prepare, which adds the
 * derived channels and the first redraw, and its ReadData comes back to make_current, which moves
 * it into the members. A comparison run skips both. Definitions and translator are copied when the
 * work is asked for, so later changes reach only later work.
 */
#include "ui/LoadFlow.h"

#include <cassert>

#include "core/channels/ChannelEvaluation.h"
#include "core/channels/ChannelStore.h"
#include "core/chart/ChartFrame.h"
#include "core/data/DataFileLoader.h"
#include "core/history/ReloadMeta.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "ui/OffThreadRelease.h"

namespace veltaro::ui {

// A null `reader` is replaced here, so the closures call their copy without a check. db_path_ is
// declared before repo_ and so is settled first; the closures reuse that resolved path.
LoadFlow::LoadFlow(const std::string& db_path, const Translator& translator, FileReader reader)
    : tr_(translator),
      reader_(reader ? std::move(reader)
                     : FileReader([](const std::string& path, const Translator& t, const LoadControl& control,
                                     const ImportSettings& settings) {
                           return DataFileLoader::load_file(path, t, control, settings);
                       })),
      db_path_(db_path.empty() ? default_db_path() : db_path),
      repo_(std::make_unique<DataRepository>(db_path_, tr_)) {}

namespace {
// The share of a load's progress that reading takes; preparing the view the rest.
constexpr double READ_SHARE = 0.9;
} // namespace

namespace {

// `file_data` with `definitions` applied, their column functions on
// `x_label`; `earlier` as apply_channels takes it.
DerivedData derived_data(const std::shared_ptr<const Dataset>& file_data, const TimelineCandidates& candidates,
                         const std::vector<ChannelDefinition>& definitions, const std::string& x_label,
                         const DerivedData* earlier = nullptr) {
    // Without definitions the file's own Dataset is passed on, so `data` and `file_data` are one
    // object.
    if (definitions.empty()) return {file_data, {}};
    // Computed only if apply_channels calls it, from the view of the file's data without channels.
    // It captures by reference, so it is valid only during this call.
    auto seconds = [&] { return channel_seconds(get_active_view(file_data, candidates, x_label)); };
    return apply_channels(file_data, definitions, seconds, earlier);
}

} // namespace

ReadData LoadFlow::prepare(LoadedFile file, YListState state, const LoadControl& control,
                           const std::vector<ChannelDefinition>& channels, std::optional<QRect> chart_area,
                           std::optional<TimelineCandidates> candidates) {
    ReadData read;
    read.file_data = std::make_shared<const Dataset>(std::move(file.data));
    read.meta = std::move(file.meta);
    // The steps below are fractions of the last tenth: advance(0.7) stands for 0.9 + 0.7 * 0.1 =
    // 0.97 of the whole load.
    const LoadControl preparing = control.stage(READ_SHARE, 1.0);
    preparing.advance(0.0);
    read.candidates = candidates ? std::move(*candidates) : prepare_timeline_candidates(*read.file_data);
    // Kept with the result so that reapply_channels can tell whether the time line has changed
    // since.
    read.channels_x = preselected_timeline(read.candidates);
    DerivedData derived = derived_data(read.file_data, read.candidates, channels, read.channels_x);
    read.data = std::move(derived.data);
    read.channels = std::move(derived.channels);
    preparing.advance(0.7);
    // Prepared from the data with its channels, so the Y list's state can select derived channels
    // too.
    read.first = prepare_first_redraw(read.data, read.candidates, std::move(state));
    preparing.advance(0.8);
    if (read.first.plan.outcome == RedrawOutcome::Curves) {
        // The chart draws a new file over its home range, in the area it has now
        // unless the new axis labels take another width.
        const ChartPlan& plan = read.first.plan;
        // Stays empty without a chart area or full X limits; the curves are then prepared without
        // an expected axis.
        std::optional<ExpectedKeyAxis> expected;
        if (chart_area && plan.x.full_xlim) {
            const XLimits home = home_x_range(*plan.x.full_xlim, plan.datetime);
            expected = ExpectedKeyAxis{home.left, home.right, *chart_area};
        }
        read.first_curves.curves_for(*read.first.view.source, read.first.view.rows, plan, expected);
    }
    preparing.advance(1.0);
    return read;
}

LoadFlow::ReadWork LoadFlow::read_file_work(const std::string& path, YListState state, ImportSettings settings,
                                            std::optional<QRect> chart_area) const {
    // tr_ is a reference meant for the window's thread, hence the copy. The closure is not
    // mutable, so `state` is copied into prepare and the work can run again.
    return [reader = reader_, t = Translator(tr_), path, state = std::move(state), settings = std::move(settings),
            channels = definitions_, chart_area](const LoadControl& control) {
        LoadedFile file = reader(path, t, control.stage(0.0, READ_SHARE), settings);
        return prepare(std::move(file), state, control, channels, chart_area);
    };
}

LoadFlow::ReadWork LoadFlow::read_import_work(const std::string& dataset_table, YListState state,
                                              std::optional<QRect> chart_area) const {
    return [db_path = db_path_, t = Translator(tr_), dataset_table, state = std::move(state),
            channels = definitions_, chart_area](const LoadControl& control) {
        DataRepository repo(db_path, t);
        LoadedImport loaded = repo.load_import_dataframe(dataset_table, control.stage(0.0, READ_SHARE));
        ReadData read = prepare(LoadedFile{std::move(loaded.data), history_file_meta(loaded.file_path)}, state,
                                control, channels, chart_area);
        // Moved only now, because history_file_meta still needed the path above.
        read.stored_path = std::move(loaded.file_path);
        return read;
    };
}

void LoadFlow::make_current(ReadData read, std::string path, bool from_history) {
    assert(read.data && "a read has data");
    assert(read.file_data && "a read keeps the file's own data");
    // What the data replaced held is freed off the window's thread.
    release_off_thread({std::move(data_), std::move(file_data_),
                        std::make_shared<const TimelineCandidates>(std::move(candidates_))});
    // The old values were moved out above, so each of these members must be assigned again. The
    // first redraw, its curves and stored_path are not kept: the caller takes them out of `read`
    // beforehand. Channels follow the definitions the read began with, even if definitions_ has
    // changed meanwhile.
    data_ = std::move(read.data);
    file_data_ = std::move(read.file_data);
    channels_ = std::move(read.channels);
    channels_x_ = std::move(read.channels_x);
    meta_ = std::move(read.meta);
    path_ = std::move(path);
    from_history_ = from_history;
    candidates_ = std::move(read.candidates);
}

LoadFlow::RunWork LoadFlow::read_run_work(const std::string& path_or_table, bool from_history, std::string label,
                                          std::string chart_x_label) const {
    return [reader = reader_, db_path = db_path_, t = Translator(tr_), source = path_or_table, from_history,
            label = std::move(label), x = std::move(chart_x_label),
            channels = definitions_](const LoadControl& control) {
        ReadRun out;
        LoadedFile file;
        if (from_history) {
            DataRepository repo(db_path, t);
            // Reading gets the whole progress range here, since no prepare stage follows.
            LoadedImport loaded = repo.load_import_dataframe(source, control);
            // Copied, not moved: the next line still reads the path.
            out.stored_path = loaded.file_path;
            file = LoadedFile{std::move(loaded.data), history_file_meta(loaded.file_path)};
        } else {
            file = reader(source, t, control, {});
        }
        out.file_data = std::make_shared<const Dataset>(std::move(file.data));
        out.run = make_run(out.file_data, std::move(file.meta), label, x, channels);
        return out;
    };
}

LoadFlow::StoreWork LoadFlow::store_work() const {
    assert(file_data_ && "only current data are stored");
    // The closure shares ownership of file_data_, so the Dataset stays alive if another read
    // becomes current during the store.
    return store_work_for(file_data_, path_, meta_text(meta_, "sheet_name"));
}

LoadFlow::StoreWork LoadFlow::store_work_for(std::shared_ptr<const Dataset> file_data, std::string path,
                                             std::string sheet) const {
    // The history keeps what the file holds; derived channels are computed again on every load.
    return [db_path = db_path_, t = Translator(tr_), data = std::move(file_data), path = std::move(path),
            sheet = std::move(sheet)](const auto& report) {
        DataRepository repo(db_path, t);
        SaveOptions options;
        // Holding `report` by reference is enough, as options lives only within this call.
        options.progress = [&report](std::size_t written, std::size_t total) { report(written, total); };
        options.sheet_name = sheet;
        return repo.save_dataframe(path, *data, options).table_name;
    };
}

std::function<void()> LoadFlow::reclaim_work() const {
    return [db_path = db_path_, t = Translator(tr_)] {
        DataRepository repo(db_path, t);
        repo.reclaim_space();
    };
}

void LoadFlow::reapply_channels(const std::string& x_label) {
    if (!file_data_) return;
    // Over the same time line the channels kept in front come out as they are.
    const DerivedData now{data_, channels_};
    // With channels_x_ "A", a call for "A" passes the present result as `earlier`, while a call
    // for "B" passes null and nothing is reused. `now` holds its own references, so that result
    // outlives the assignments below.
    const bool same_time_line = x_label == channels_x_;
    DerivedData derived = derived_data(file_data_, candidates_, definitions_, x_label, same_time_line ? &now : nullptr);
    data_ = std::move(derived.data);
    channels_ = std::move(derived.channels);
    channels_x_ = x_label;
}

std::string LoadFlow::channels_path() const { return channels_path_beside(db_path_); }

} // namespace veltaro::ui
