#pragma once
// The names of the data tables the history hands out: "dataset_", the local
// time of the save as YYYYMMDD_HHMMSS, and "_2", "_3", ... for further saves
// within the same second.
#include <string_view>

namespace veltaro {

inline constexpr std::string_view DATASET_TABLE_PREFIX = "dataset_";

// True exactly for names of that form, compared case-sensitively: lower-case
// "dataset_", eight digits, "_", six digits, and optionally "_" and a number
// from 2 without leading zeros. Anything else (the imports table, another
// program's table, a name some other tool wrote into an import row) is no
// table of the history's own, and the history never drops it.
bool is_dataset_table_name(std::string_view name);

} // namespace veltaro
