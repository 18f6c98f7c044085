#pragma once
// Streams one worksheet part into a SheetGrid with memory bounded by the
// grid's cell limit, whatever the size of the XML.
#include <cstdint>
#include <string_view>

#include "core/data/workbook/SheetGrid.h"
#include "core/data/xlsx/CellStyles.h"
#include "core/data/xlsx/SharedStrings.h"
#include "core/data/xlsx/ZipArchive.h"

namespace veltaro::xlsx {

struct SheetContext {
    const SharedStrings& strings;
    const CellStyles& styles;
    bool date1904 = false;
};

// Cell values: numbers (whole ones as integers), shared and inline strings,
// true/false, date-times and times of day by the cell's number format, the
// stored result of a formula. Empty texts, error cells and formulas without a
// stored result are missing. A merged area keeps its value in its first cell.
// Throws std::runtime_error for damaged XML or cells, WorkbookLimitError for
// a part or an area over the limits.
void read_sheet_part(const ZipArchive& zip, std::string_view part, const SheetContext& context,
                     std::uint64_t max_bytes, SheetGrid& grid);

// The value of a serial number under a date or time format. A time of day is
// rounded to the second it shows; a date-time keeps microseconds.
Cell serial_cell(double serial, NumberFormatKind kind, bool date1904);

// The value of a stored number under its format, the same in every workbook
// format: a date or time where the format shows one and the serial number is in
// range, else an integer when it is whole and exact in a double, else the number.
// NaN is missing.
Cell number_cell(double value, NumberFormatKind kind, bool date1904);

} // namespace veltaro::xlsx
