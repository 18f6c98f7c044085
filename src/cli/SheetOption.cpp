#include "cli/SheetOption.h"

#include "cli/Command.h"
#include "cli/DatasetJson.h"

namespace veltaro::cli {

bool take_sheet_option(const std::vector<std::string>& args, std::size_t& i, std::optional<std::string>& sheet) {
    if (args[i] != "--sheet") return false;
    // A file is read as one sheet: two names would leave one of them unread.
    if (sheet) throw UsageError{"--sheet can be given once"};
    sheet = option_value(args, i);
    return true;
}

} // namespace veltaro::cli
