/*
 * Turns file metadata into display text; the lookup by key hands a found value to the overload for
 * single values.
 */
#include "core/data/FileMeta.h"

namespace veltaro {

std::string meta_text(const MetaValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    std::string out;
    // The other two alternatives have returned, so the list is left.
    for (auto& item : std::get<std::vector<std::string>>(v)) {
        if (!out.empty()) out += ", ";
        out += item;
    }
    return out;
}

std::string meta_text(const FileMeta& meta, const std::string& key) {
    auto it = meta.find(key);
    return it == meta.end() ? std::string("-") : meta_text(it->second);
}

} // namespace veltaro
