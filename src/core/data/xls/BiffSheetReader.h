#pragma once
// Reads the cell records of one worksheet substream into a SheetGrid.
#include "core/data/workbook/SheetGrid.h"
#include "core/data/xls/WorkbookGlobals.h"

namespace veltaro::xls {

// Cell values: numbers (whole ones as integers) and dates or times by the
// cell's format, texts, true/false, the stored result of a formula. Error
// cells, blank cells and empty texts are missing; a merged area keeps its
// value in its first cell. Embedded charts (substreams inside the sheet) are
// passed over. Throws std::runtime_error for damaged records,
// WorkbookLimitError for an area over the limit.
void read_sheet_records(Bytes stream, const SheetEntry& sheet, const WorkbookGlobals& globals, SheetGrid& grid);

} // namespace veltaro::xls
