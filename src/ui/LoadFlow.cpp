#include "ui/LoadFlow.h"

#include <cassert>

#include "core/data/DataFileLoader.h"

namespace veltaro::ui {

LoadFlow::LoadFlow(const std::string& db_path, const Translator& translator, FileReader reader)
    : tr_(translator),
      reader_(reader ? std::move(reader) : FileReader([](const std::string& path, const Translator& t) {
                  return DataFileLoader::load_file(path, t);
              })),
      repo_(std::make_unique<DataRepository>(db_path.empty() ? default_db_path() : db_path, tr_)) {}

LoadedFile LoadFlow::read_file(const std::string& path) const { return reader_(path, tr_); }

LoadedImport LoadFlow::read_import(const std::string& dataset_table) {
    return repo_->load_import_dataframe(dataset_table);
}

void LoadFlow::make_current(Dataset data, std::string path, FileMeta meta, bool from_history) {
    data_ = std::make_shared<const Dataset>(std::move(data));
    meta_ = std::move(meta);
    path_ = std::move(path);
    from_history_ = from_history;
    candidates_ = prepare_timeline_candidates(*data_);
}

std::string LoadFlow::store_current() {
    assert(data_ && "only current data are stored");
    return repo_->save_dataframe(path_, *data_).table_name;
}

} // namespace veltaro::ui
