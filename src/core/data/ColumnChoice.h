#pragma once
// Which of a file's columns a reader builds. A caller that needs a few
// columns of a wide file spares the others their parsing and their memory.
#include <functional>
#include <string>
#include <vector>

namespace veltaro {

// Called once the header is read, with the names the columns of the header
// take in the Dataset (made unique); returns, for each of them, whether it is
// built. A column the header does not name (a longer record) is always built.
// Empty: every column. The choice never changes the values of a column built.
using ColumnChoice = std::function<std::vector<bool>(const std::vector<std::string>& names)>;

} // namespace veltaro
