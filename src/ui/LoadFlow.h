#pragma once
// What the window shows data of: the current Dataset with its FileMeta, its
// path and where it came from, the time-line candidates prepared from it, and
// the history it is stored in. Reading, making current and storing are three
// separate steps, so that reading and storing can run elsewhere than the
// window's thread while making current stays one step on it.
#include <functional>
#include <memory>
#include <string>

#include "core/data/Dataset.h"
#include "core/data/FileMeta.h"
#include "core/history/DataRepository.h"
#include "core/i18n/Translator.h"
#include "core/timeline/TimelineCandidates.h"

namespace veltaro::ui {

// Reads one data file: DataFileLoader::load_file, unless the environment says otherwise.
using FileReader = std::function<LoadedFile(const std::string& path, const Translator& t)>;

class LoadFlow {
public:
    // Opens (and creates when new) the history at `db_path`, DB_PATH under the
    // user's home when empty. Fails with the repository's VeltaroError.
    // `translator` outlives the flow; a null `reader` is DataFileLoader::load_file.
    LoadFlow(const std::string& db_path, const Translator& translator, FileReader reader = {});

    // Reads a data file. Fails with a VeltaroError whose message is the user's
    // text (or, on a fault, any other exception); touches no state.
    LoadedFile read_file(const std::string& path) const;
    // Reads a stored import back. Fails with a VeltaroError; touches no state.
    LoadedImport read_import(const std::string& dataset_table);

    // The one step that makes a read Dataset current: data, meta, path, origin
    // and the time-line candidates change together. Never fails.
    void make_current(Dataset data, std::string path, FileMeta meta, bool from_history);
    // Stores the current Dataset as a new import; returns its table name.
    // Fails with a VeltaroError; the current data stay as they are.
    std::string store_current();

    bool has_data() const { return data_ != nullptr; }
    const std::shared_ptr<const Dataset>& data() const { return data_; }
    const FileMeta& meta() const { return meta_; }
    const std::string& path() const { return path_; }
    bool from_history() const { return from_history_; }
    const TimelineCandidates& candidates() const { return candidates_; }
    DataRepository& repository() { return *repo_; }

private:
    const Translator& tr_;
    FileReader reader_;
    std::unique_ptr<DataRepository> repo_;
    std::shared_ptr<const Dataset> data_;
    FileMeta meta_;
    std::string path_;
    bool from_history_ = false;
    TimelineCandidates candidates_;
};

} // namespace veltaro::ui
