#pragma once
// The files and stored imports opened last, newest first, as the Open
// button's menu offers them again; kept between sessions in a small JSON
// document beside the history.
#include <cstddef>
#include <string>
#include <vector>

#include "core/i18n/Translator.h"

namespace veltaro {

inline constexpr std::size_t RECENT_LIMIT = 10;

struct RecentEntry {
    enum class Kind { File, Import };
    Kind kind = Kind::File;
    // File: the path as the file system's bytes (not necessarily UTF-8).
    // Import: the path of the file it was read from, as the history keeps it.
    std::string path;
    // Import: its table in the history; empty for a file.
    std::string table;

    bool operator==(const RecentEntry&) const = default;
};

// recent.json in the folder of the history at `db_path`.
std::string recent_path_beside(const std::string& db_path);

// `list` with `opened` first: an equal entry further down leaves its place,
// and the list keeps at most RECENT_LIMIT entries.
std::vector<RecentEntry> with_opened(std::vector<RecentEntry> list, RecentEntry opened);

// The entries kept at `path`, newest first, at most RECENT_LIMIT; none when
// there is no file. Fails with a VeltaroError (recent_store_unreadable) when
// the file cannot be read, is larger than a list can be, or is no such
// document; entries that are not complete are passed over.
std::vector<RecentEntry> load_recent_entries(const std::string& path, const Translator& t);

// Writes `entries` to `path`, replacing the file whole or leaving it as it
// was. Fails with a VeltaroError (recent_store_failed) naming the cause.
void save_recent_entries(const std::string& path, const std::vector<RecentEntry>& entries, const Translator& t);

} // namespace veltaro
