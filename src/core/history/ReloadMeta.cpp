#include "core/history/ReloadMeta.h"

#include <algorithm>

#include "core/data/DataFileLoader.h"

namespace veltaro {

FileMeta history_file_meta(const std::string& stored_path) {
    std::string suffix = DataFileLoader::suffix_of(stored_path);
    std::string format = "Historie";
    if (!suffix.empty()) {
        format = suffix.substr(1);
        std::transform(format.begin(), format.end(), format.begin(),
                       [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); });
    }
    return FileMeta{
        {"format", format},
        {"encoding", std::string("aus SQLite geladen")},
        {"separator", std::string("-")},
        {"sheet_name", std::string("-")},
    };
}

} // namespace veltaro
