/*
 * Ties the archive, the workbook's parts, styles and shared strings together for reading sheets.
 * The constructor loads what all sheets share; read_sheet then streams one worksheet into the
 * caller's grid, using those tables to turn stored cells into values.
 */
#include "core/data/xlsx/XlsxWorkbook.h"

#include <stdexcept>

#include "core/data/xlsx/SheetReader.h"

namespace veltaro::xlsx {

// Members are built in the order the class declares them: zip_ must come before parts_, and parts_
// before styles_ and strings_, which need its part names.
XlsxWorkbook::XlsxWorkbook(const std::string& path, const WorkbookLimits& limits)
    : limits_(limits),
      zip_(path),
      parts_(read_workbook_parts(zip_, limits.max_small_part_bytes)),
      styles_(CellStyles::read(zip_, parts_.styles_part, limits.max_small_part_bytes)),
      // A sheet cannot use more distinct texts than it has cells.
      strings_(SharedStrings::read(zip_, parts_.shared_strings_part, limits.max_streamed_part_bytes,
                                   limits.max_sheet_cells)) {
    names_ = names_of_sheets(parts_.sheets);
}

std::vector<std::string> XlsxWorkbook::list_sheets(const std::string& path, const WorkbookLimits& limits) {
    return names_of_sheets(read_workbook_parts(ZipArchive(path), limits.max_small_part_bytes).sheets);
}

void XlsxWorkbook::read_sheet(std::size_t index, SheetGrid& grid) const {
    // An index past the last sheet throws std::out_of_range.
    const SheetEntry& sheet = parts_.sheets.at(index);
    if (!sheet.worksheet) return; // a chart sheet: no cells, so no table
    if (sheet.part.empty()) throw std::runtime_error("the workbook names no part for sheet '" + sheet.name + "'");
    SheetContext context{strings_, styles_, parts_.date1904};
    read_sheet_part(zip_, sheet.part, context, limits_.max_streamed_part_bytes, grid);
}

} // namespace veltaro::xlsx
