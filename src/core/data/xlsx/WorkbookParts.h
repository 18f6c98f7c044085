#pragma once
// Where the pieces of an Office Open XML workbook are: the workbook part found
// through the package relationships, its sheets in workbook order with their
// parts, the shared strings and styles parts and the date system.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/xlsx/ZipArchive.h"

namespace veltaro::xlsx {

struct SheetEntry {
    std::string name;
    // Chart, dialog and macro sheets hold no table.
    bool worksheet = true;
    // Empty when the workbook names no part for the sheet.
    std::string part;
};

struct WorkbookParts {
    std::string workbook_part;
    std::vector<SheetEntry> sheets;
    // Serial numbers count days from 1904-01-01 instead of 1899-12-30.
    bool date1904 = false;
    std::string shared_strings_part; // "" when there is none
    std::string styles_part;         // "" when there is none
};

// Throws std::runtime_error when the archive holds no workbook.
WorkbookParts read_workbook_parts(const ZipArchive& zip, std::uint64_t max_bytes);

} // namespace veltaro::xlsx
