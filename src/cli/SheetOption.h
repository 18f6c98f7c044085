#pragma once
// --sheet NAME, the workbook sheet to read instead of the first usable one, for
// every subcommand that reads a file.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace veltaro::cli {

// Takes the option at args[i] and its value (advancing i) when it is --sheet;
// false for any other argument. A missing value or a second --sheet is a usage
// error. Whether the name exists is the reader's to say (exit 1).
bool take_sheet_option(const std::vector<std::string>& args, std::size_t& i, std::optional<std::string>& sheet);

} // namespace veltaro::cli
