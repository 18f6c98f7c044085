/*
 * Loads the workbook stream once and keeps it with its parsed globals, so that each sheet can be
 * read later from memory.
 */
#include "core/data/xls/XlsWorkbook.h"

#include "core/data/xls/BiffSheetReader.h"
#include "core/data/xls/CompoundFile.h"

namespace veltaro::xls {

// globals_ is parsed from stream_, so stream_ must stay declared before it: members are
// initialised in the order of their declaration.
XlsWorkbook::XlsWorkbook(const std::string& path, const WorkbookLimits& limits)
    : stream_(read_workbook_stream(path, limits.max_streamed_part_bytes)), globals_(read_workbook_globals(stream_)) {
    names_ = names_of_sheets(globals_.sheets);
}

std::vector<std::string> XlsWorkbook::list_sheets(const std::string& path, const WorkbookLimits& limits) {
    const std::vector<std::uint8_t> stream = read_workbook_stream(path, limits.max_streamed_part_bytes);
    return names_of_sheets(read_workbook_globals(stream).sheets);
}

void XlsWorkbook::read_sheet(std::size_t index, SheetGrid& grid) const {
    read_sheet_records(stream_, globals_.sheets.at(index), globals_, grid);
}

} // namespace veltaro::xls
