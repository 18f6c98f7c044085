#pragma once
// A workbook as the loader sees it, whatever its file format: sheet names in
// workbook order and the cells of one sheet at a time. Each file format has its
// own implementation; open_workbook picks it from the file's content.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/workbook/SheetGrid.h"
#include "core/data/workbook/WorkbookLimits.h"

namespace veltaro {

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual const std::vector<std::string>& sheet_names() const = 0;
    // Fills the grid with the cells of one sheet. Throws std::runtime_error when
    // the sheet cannot be read, WorkbookLimitError when a limit is exceeded.
    virtual void read_sheet(std::size_t index, SheetGrid& grid) const = 0;
};

// The names of a reader's sheet entries (anything with a `name`), in their order.
template <class Entries>
std::vector<std::string> names_of_sheets(const Entries& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

// The file's content is a workbook format for which no reader exists.
class NoWorkbookReader : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens a workbook by its content (never by its name). Throws NoWorkbookReader
// for a known format without a reader, std::runtime_error (with the reason) for
// a file that cannot be opened or holds no workbook.
std::unique_ptr<Workbook> open_workbook(const std::string& path, const WorkbookLimits& limits);

// The sheet names of the workbook, in workbook order, read from the workbook's
// own records alone: no sheet is read, nor the shared strings of an Office Open
// XML workbook. Fails as open_workbook does.
std::vector<std::string> workbook_sheet_names(const std::string& path, const WorkbookLimits& limits);

} // namespace veltaro
