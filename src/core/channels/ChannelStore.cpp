/*
 * Turns a list of channel definitions into a JSON document and back. Loading parses the whole text
 * first, refuses it as one if its shape is wrong, and then copies out the complete entries. Saving
 * builds the document in memory and hands it to AtomicFile, whose commit is the last step.
 */
#include "core/channels/ChannelStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/Error.h"
#include "core/data/AtomicFile.h"

namespace veltaro {

std::string channels_path_beside(const std::string& db_path) {
    return (std::filesystem::path(db_path).parent_path() / "channels.json").string();
}

std::vector<ChannelDefinition> load_channel_definitions(const std::string& path, const Translator& t) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The false turns exceptions off: malformed text, an empty file included, gives a discarded
    // value that is tested below.
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    // A file that did not open has its fail bit set without the end bit, so neither call holds.
    const bool readable = in.good() || in.eof();
    // The order matters: indexing a const document by a key it lacks is undefined, so contains()
    // comes first.
    const bool is_document = !doc.is_discarded() && doc.is_object() && doc.contains("channels") &&
                             doc["channels"].is_array();
    if (!readable || !is_document) throw VeltaroError(t.tr("channel_store_unreadable", {{"path", path}}));
    std::vector<ChannelDefinition> out;
    for (const auto& entry : doc["channels"]) {
        const bool complete = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                              entry.contains("expression") && entry["expression"].is_string();
        if (!complete) continue;
        out.push_back({entry["name"].get<std::string>(), entry["expression"].get<std::string>()});
    }
    return out;
}

void save_channel_definitions(const std::string& path, const std::vector<ChannelDefinition>& definitions,
                              const Translator& t) {
    nlohmann::ordered_json doc;
    doc["version"] = 1;
    doc["channels"] = nlohmann::ordered_json::array();
    for (const ChannelDefinition& d : definitions) doc["channels"].push_back({{"name", d.name}, {"expression", d.expression}});
    try {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        AtomicFile file(path);
        // Bytes that are not UTF-8 are replaced. A strict dump would throw the JSON library's own
        // exception, which is no std::runtime_error and would pass the catch below.
        file.write(doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
        file.commit();
    } catch (const std::runtime_error& e) {
        throw VeltaroError(t.tr("channel_store_failed", {{"reason", e.what()}}));
    }
}

} // namespace veltaro
