#pragma once
// What the first substream of a workbook stream says about the whole
// workbook: its BIFF version, the sheets, the code page, the date system, the
// cell formats and the shared texts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/xls/BiffRecordReader.h"
#include "core/data/xls/BiffText.h"
#include "core/data/xls/CellFormats.h"
#include "core/data/xls/CodePage.h"
#include "core/data/xls/SharedStringTable.h"

namespace veltaro::xls {

struct SheetEntry {
    std::string name;
    std::size_t offset = 0; // of the sheet's BOF record in the stream
    bool worksheet = false; // charts, macro sheets and modules hold no table
};

struct WorkbookGlobals {
    BiffVersion version = BiffVersion::Biff8;
    CodePage codepage;
    bool date1904 = false;
    CellFormats formats;
    SharedStringTable strings;
    std::vector<SheetEntry> sheets;
};

// Throws std::runtime_error (with the reason) for a stream that is no BIFF5 or
// BIFF8 workbook, an encrypted one, damaged records, or a sheet that starts
// outside the stream.
WorkbookGlobals read_workbook_globals(Bytes stream);

} // namespace veltaro::xls
