#pragma once
// What veltaro-cli prints about a Dataset the window would show: the same
// report for a file that is opened and for an import loaded from the history.
#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/data/FileMeta.h"

namespace veltaro::cli {

// dataset_json over the first `head` rows (all when nullopt), followed by the
// time line choices and the default Y columns of a fresh load (add_timeline_json).
nlohmann::ordered_json loaded_file_report(const LoadedFile& file, std::optional<std::size_t> head);

} // namespace veltaro::cli
