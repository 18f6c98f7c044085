#pragma once
// What the window shows data of: the current Dataset with its FileMeta, its
// path and where it came from, the time-line candidates prepared from it, and
// the history it is stored in. Reading, making current and storing are three
// separate steps: reading and storing are handed out as work for a worker
// thread (values in, values out, a history connection of its own), while
// making current stays one step on the window's thread.
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/channels/ChannelDefinition.h"
#include "core/chart/FirstRedraw.h"
#include "core/chart/Run.h"
#include "core/data/Dataset.h"
#include "core/data/FileMeta.h"
#include "core/data/ImportSettings.h"
#include "core/data/LoadControl.h"
#include "core/history/DataRepository.h"
#include "core/i18n/Translator.h"
#include "core/timeline/TimelineCandidates.h"
#include "ui/chart/CurveData.h"

namespace veltaro::ui {

// Reads one data file as `settings` say (as detected where the user chose
// nothing): DataFileLoader::load_file, unless the environment says otherwise.
using FileReader = std::function<LoadedFile(const std::string& path, const Translator& t, const LoadControl& control,
                                            const ImportSettings& settings)>;

// A read Dataset with everything making it current and showing it needs of
// it, prepared off the window's thread.
struct ReadData {
    // The file's own Dataset followed by the derived channels that apply to
    // it; the same object as `file_data` without such channels.
    std::shared_ptr<const Dataset> data;
    std::shared_ptr<const Dataset> file_data;
    // Every channel definition as this file takes it, and the time line
    // their column functions ran on.
    std::vector<AppliedChannel> channels;
    std::string channels_x;
    FileMeta meta;
    // The stored path of a history reload; empty for a file read.
    std::string stored_path;
    TimelineCandidates candidates;
    // Prepared from the Y list's state when the load began, with the data of
    // its curves.
    FirstRedraw first;
    CurveCache first_curves;
};

// What the chart drew of the data a file grew from: the view (never null;
// it outlives the prepare it is given to), its X and the curves' data (taken
// from the chart, given back with the read).
struct GrownFrom {
    const ActiveView* view = nullptr;
    PlotX x;
    CurveCache curves;
};

// A file read as a comparison run, off the window's thread: the run and the
// file's own data (what the history stores of it).
struct ReadRun {
    Run run;
    std::shared_ptr<const Dataset> file_data;
    // The stored path of a history reload; empty for a file read.
    std::string stored_path;
};

class LoadFlow {
public:
    using ReadWork = std::function<ReadData(const LoadControl& control)>;
    using StoreWork = std::function<std::string(const std::function<void(std::uint64_t, std::uint64_t)>& report)>;

    // Opens (and creates when new) the history at `db_path`, DB_PATH under the
    // user's home when empty. Fails with the repository's VeltaroError.
    // `translator` outlives the flow; a null `reader` is DataFileLoader::load_file.
    LoadFlow(const std::string& db_path, const Translator& translator, FileReader reader = {});

    // The work of reading `path` as `settings` say (a workbook's sheet among
    // them), for any thread: it owns copies of what it needs (the translator as
    // it is now, the Y list's `state`). It fails with a VeltaroError whose
    // message is the user's text (or, on a fault, any other exception), or
    // LoadCancelled.
    // With `chart_area` (the plot area the chart has now) its curves come with
    // their drawing at that area (FirstDrawing).
    ReadWork read_file_work(const std::string& path, YListState state, ImportSettings settings = {},
                            std::optional<QRect> chart_area = {}) const;
    // The work of reading `path` (as detected) or the stored import
    // `dataset_table` (when `from_history`) as a comparison run labelled
    // `label` beside a chart over `chart_x_label`, with the channel
    // definitions as they are now; fails as the reads above do.
    using RunWork = std::function<ReadRun(const LoadControl& control)>;
    RunWork read_run_work(const std::string& path_or_table, bool from_history, std::string label,
                          std::string chart_x_label) const;
    // The work of storing `file_data` read from `path` as a new import (as store_work).
    StoreWork store_work_for(std::shared_ptr<const Dataset> file_data, std::string path, std::string sheet) const;
    // The work of reading a stored import back on its own history connection.
    // Fails with a VeltaroError.
    ReadWork read_import_work(const std::string& dataset_table, YListState state,
                              std::optional<QRect> chart_area = {}) const;
    // The candidates, the derived `channels` on the preselected time line and
    // the first redraw prepared as a read would, reported as the last stage of
    // `control` (LoadCancelled when its flag is set). Without a control: for
    // data made current directly. With `chart_area` the first redraw's curves
    // come with their drawing at it. With `candidates` (the file's, worked out
    // already: a grown file's) they are taken as they are. With `drawn` (the
    // chart's drawing of the data this file grew from) the first redraw goes
    // on from it where its rows come first (prepare_first_redraw,
    // CurveCache::curves_for): the cost is that of the later rows.
    static ReadData prepare(LoadedFile file, YListState state, const LoadControl& control = {},
                            const std::vector<ChannelDefinition>& channels = {},
                            std::optional<QRect> chart_area = {},
                            std::optional<TimelineCandidates> candidates = {}, std::optional<GrownFrom> drawn = {});

    // The one step that makes a read Dataset current: data, meta, path, origin
    // and the time-line candidates change together. Never fails.
    void make_current(ReadData read, std::string path, bool from_history);
    // The work of storing the current Dataset as a new import, for any thread:
    // it holds the Dataset and opens a history connection of its own, and gives
    // the new table's name. It reports rows written out of all rows. Fails with
    // a VeltaroError; a failed store leaves the history as it was.
    StoreWork store_work() const;
    // The work of giving the history's free pages back to the file system
    // (DataRepository::reclaim_space), for any thread, on a history connection
    // of its own; it can take as long as writing the whole file. Fails with a
    // VeltaroError, leaving the history as it was.
    std::function<void()> reclaim_work() const;

    // The channel definitions every later read applies (the window keeps them
    // in channels.json beside the history).
    const std::vector<ChannelDefinition>& channel_definitions() const { return definitions_; }
    void set_channel_definitions(std::vector<ChannelDefinition> definitions) { definitions_ = std::move(definitions); }
    // The current data's channels computed again from its file's own data,
    // with the column functions on `x_label`: after a change of the
    // definitions or of the time line. Never fails.
    void reapply_channels(const std::string& x_label);
    // Every definition as the current data takes it, and the time line they ran on.
    const std::vector<AppliedChannel>& channels() const { return channels_; }
    const std::string& channels_x() const { return channels_x_; }
    // Where the definitions are kept.
    std::string channels_path() const;
    // The history's file; what the program keeps between sessions lies beside it.
    const std::string& db_path() const { return db_path_; }

    bool has_data() const { return data_ != nullptr; }
    // What the window shows: the file's data and the channels after it.
    const std::shared_ptr<const Dataset>& data() const { return data_; }
    // The file's own data, as read and as stored in the history.
    const std::shared_ptr<const Dataset>& file_data() const { return file_data_; }
    const FileMeta& meta() const { return meta_; }
    const std::string& path() const { return path_; }
    bool from_history() const { return from_history_; }
    const TimelineCandidates& candidates() const { return candidates_; }
    // The window thread's own connection to the history.
    DataRepository& repository() { return *repo_; }

private:
    const Translator& tr_;
    FileReader reader_;
    std::string db_path_;
    std::unique_ptr<DataRepository> repo_;
    std::shared_ptr<const Dataset> data_;
    std::shared_ptr<const Dataset> file_data_;
    std::vector<ChannelDefinition> definitions_;
    std::vector<AppliedChannel> channels_;
    std::string channels_x_;
    FileMeta meta_;
    std::string path_;
    bool from_history_ = false;
    TimelineCandidates candidates_;
};

} // namespace veltaro::ui
