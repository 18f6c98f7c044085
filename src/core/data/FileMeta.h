#pragma once
// Where the current Dataset came from: the record a reader returns beside it
// (and the history reload builds); the data overview shows its keys.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/data/Dataset.h"

namespace veltaro {

using MetaValue = std::variant<std::string, std::vector<std::string>, std::int64_t>;
using FileMeta = std::map<std::string, MetaValue>;

// A value's display text: lists joined with ", ", integers as plain digits.
std::string meta_text(const MetaValue& v);
// The text of a key, or "-" when it is absent.
std::string meta_text(const FileMeta& meta, const std::string& key);

struct LoadedFile {
    Dataset data;
    FileMeta meta;
};

} // namespace veltaro
