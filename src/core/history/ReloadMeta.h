#pragma once
// The FileMeta of a Dataset reloaded from the history: the reader's own keys
// are gone, so the record says where the rows came from instead.
#include <string>

#include "core/data/FileMeta.h"

namespace veltaro {

// format: the stored path's suffix without the point, upper-cased, or
// "Historie" without a suffix; encoding "aus SQLite geladen"; separator and
// sheet_name "-".
FileMeta history_file_meta(const std::string& stored_path);

} // namespace veltaro
