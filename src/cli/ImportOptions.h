#pragma once
// How every subcommand that reads a file is told to read it otherwise than
// detected: --sheet NAME (a workbook's sheet instead of its first usable one),
// --encoding NAME, --separator C, --decimal . or ,, --header-row N and
// --skip N.
#include <cstddef>
#include <string>
#include <vector>

#include "core/data/ImportSettings.h"

namespace veltaro::cli {

// The options as a usage line shows them.
inline constexpr const char* IMPORT_OPTIONS_USAGE =
    "[--sheet NAME] [--encoding utf-8-sig|utf-8|cp1252|latin1] [--separator C|tab] [--decimal .|,] "
    "[--header-row N] [--skip N]";

// Takes the option at args[i] and its value (advancing i) when it is one of
// them, as a choice of the user in `settings`; false for any other argument.
// A missing or unreadable value, or an option given twice, is a usage error.
// Whether the option suits the file (or the sheet exists) is the reader's to
// say (exit 1).
bool take_import_option(const std::vector<std::string>& args, std::size_t& i, ImportSettings& settings);

} // namespace veltaro::cli
