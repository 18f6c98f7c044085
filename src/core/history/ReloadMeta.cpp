/*
 * Builds the four metadata entries for a reloaded Dataset; only the format depends on the stored
 * path, the other values are fixed texts.
 */
#include "core/history/ReloadMeta.h"

#include "core/data/DataFileLoader.h"

namespace veltaro {

FileMeta history_file_meta(const std::string& stored_path) {
    std::string format = DataFileLoader::suffix_label(stored_path);
    if (format.empty()) format = "Historie";
    return FileMeta{
        {"format", format},
        {"encoding", std::string("aus SQLite geladen")},
        {"separator", std::string("-")},
        {"sheet_name", std::string("-")},
    };
}

} // namespace veltaro
