#pragma once
// The time line and Y choices a fresh load makes, as veltaro-cli prints them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/FileMeta.h"

namespace veltaro::cli {

// The Y columns selected right after opening a file: the defaults among the
// listed columns with the numeric-only switch on and an empty search.
std::vector<std::string> fresh_load_y_columns(const Dataset& data);

// Adds to `out`:
//   "timeline": {"candidates": [{"label": ..., "source": ...}], "preselected": label or null}
//   "y_defaults": [names]
void add_timeline_json(nlohmann::ordered_json& out, const LoadedFile& file);

} // namespace veltaro::cli
