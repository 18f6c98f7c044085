/*
 * Keeps a short most-recent-first list and moves it to and from a JSON document. with_opened works
 * purely in memory, while loading and saving touch the file, so a caller loads, updates and saves
 * in that order. Paths that are not valid UTF-8 take a detour through hex digits under a key of
 * their own, and loading reverses it. A damaged document is an error, a damaged entry merely a
 * skipped one.
 */
#include "core/recent/RecentFiles.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "core/Error.h"
#include "core/data/SmallJsonFile.h"
#include "core/data/TextEncoding.h"

namespace veltaro {

namespace {

// Ten entries of long paths fit many times over; anything larger is no list of ours.
constexpr std::size_t MAX_RECENT_FILE_BYTES = 256 * 1024;

// A path that is not UTF-8 cannot be a JSON string: it is kept as hex digits.
std::string hex_of(const std::string& bytes) {
    // Unsigned bytes keep both indices within 0 to 15; a negative char would reach outside the
    // table. Byte 0xE4 gives "e4".
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The inverse of hex_of, and as strict: an odd length, a capital letter or any other character
// fails the whole string. "e4" gives 14 * 16 + 4 = 228. An empty string decodes to an empty path.
std::optional<std::string> bytes_of_hex(const std::string& hex) {
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = value(hex[i]), low = value(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
    }
    return out;
}

std::optional<std::string> string_at(const nlohmann::json& entry, const char* key) {
    // The key is tested first because operator[] on a const JSON object must not be asked for a
    // missing key.
    if (!entry.contains(key) || !entry[key].is_string()) return std::nullopt;
    return entry[key].get<std::string>();
}

} // namespace

std::string recent_path_beside(const std::string& db_path) {
    return (std::filesystem::path(db_path).parent_path() / "recent.json").string();
}

std::vector<RecentEntry> with_opened(std::vector<RecentEntry> list, RecentEntry opened) {
    // Equality covers kind, path and table, so two tables imported from one file stay separate
    // entries. Removing before inserting means that reopening an entry of a full list loses
    // nothing: ten become nine, then ten again. A new entry makes eleven, and the oldest falls
    // off.
    list.erase(std::remove(list.begin(), list.end(), opened), list.end());
    list.insert(list.begin(), std::move(opened));
    if (list.size() > RECENT_LIMIT) list.resize(RECENT_LIMIT);
    return list;
}

std::vector<RecentEntry> load_recent_entries(const std::string& path, const Translator& t) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    SmallJsonRead read = read_small_json(path, MAX_RECENT_FILE_BYTES);
    const bool is_document = read.doc && read.doc->is_object() && read.doc->contains("recent") &&
                             (*read.doc)["recent"].is_array();
    if (!is_document) throw VeltaroError(t.tr("recent_store_unreadable", {{"path", path}}));
    std::vector<RecentEntry> out;
    for (const nlohmann::json& entry : (*read.doc)["recent"]) {
        // Counts accepted entries, so a skipped one does not use up a place.
        if (out.size() == RECENT_LIMIT) break;
        if (!entry.is_object()) continue;
        RecentEntry e;
        const std::optional<std::string> kind = string_at(entry, "kind");
        std::optional<std::string> file = string_at(entry, "path");
        // The plain path wins; the hex form is read only when there is none, and bad hex leaves
        // the path unset.
        if (!file) {
            if (std::optional<std::string> hex = string_at(entry, "path_bytes")) file = bytes_of_hex(*hex);
        }
        const std::optional<std::string> table = string_at(entry, "table");
        // A file needs a path that is not empty. An import is identified by its table, so its path
        // must be present but may be empty.
        const bool is_file = kind == "file" && file && !file->empty();
        const bool is_import = kind == "import" && file && table && !table->empty();
        if (!is_file && !is_import) continue;
        e.kind = is_file ? RecentEntry::Kind::File : RecentEntry::Kind::Import;
        e.path = *file;
        if (is_import) e.table = *table;
        out.push_back(std::move(e));
    }
    return out;
}

void save_recent_entries(const std::string& path, const std::vector<RecentEntry>& entries, const Translator& t) {
    // The caller trims the list, as with_opened does; nothing is cut here.
    assert(entries.size() <= RECENT_LIMIT);
    nlohmann::ordered_json doc;
    doc["version"] = 1;
    doc["recent"] = nlohmann::ordered_json::array();
    for (const RecentEntry& e : entries) {
        nlohmann::ordered_json entry;
        entry["kind"] = e.kind == RecentEntry::Kind::File ? "file" : "import";
        // Exactly one of the two keys is written, so loading can tell a real path from hex digits.
        if (is_valid_utf8(e.path)) entry["path"] = e.path;
        else entry["path_bytes"] = hex_of(e.path);
        if (e.kind == RecentEntry::Kind::Import) entry["table"] = e.table;
        doc["recent"].push_back(std::move(entry));
    }
    try {
        write_json_atomically(path, doc);
    } catch (const std::runtime_error& e) {
        throw VeltaroError(t.tr("recent_store_failed", {{"reason", e.what()}}));
    }
}

} // namespace veltaro
