#include "core/data/xls/XlsWorkbook.h"

#include "core/data/xls/BiffSheetReader.h"
#include "core/data/xls/CompoundFile.h"

namespace veltaro::xls {

namespace {

std::vector<std::string> names_of(const WorkbookGlobals& globals) {
    std::vector<std::string> names;
    for (const SheetEntry& s : globals.sheets) names.push_back(s.name);
    return names;
}

} // namespace

XlsWorkbook::XlsWorkbook(const std::string& path, const WorkbookLimits& limits)
    : stream_(read_workbook_stream(path, limits.max_streamed_part_bytes)), globals_(read_workbook_globals(stream_)) {
    names_ = names_of(globals_);
}

std::vector<std::string> XlsWorkbook::list_sheets(const std::string& path, const WorkbookLimits& limits) {
    return names_of(read_workbook_globals(read_workbook_stream(path, limits.max_streamed_part_bytes)));
}

void XlsWorkbook::read_sheet(std::size_t index, SheetGrid& grid) const {
    read_sheet_records(stream_, globals_.sheets.at(index), globals_, grid);
}

} // namespace veltaro::xls
