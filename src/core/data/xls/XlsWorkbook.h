#pragma once
// A legacy Excel workbook (.xls): BIFF5 or BIFF8 records in the workbook
// stream of an OLE2 compound file, read with our own record reader.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/workbook/Workbook.h"
#include "core/data/xls/WorkbookGlobals.h"

namespace veltaro::xls {

class XlsWorkbook : public Workbook {
public:
    // Reads the workbook stream and the workbook's own records; the sheets are
    // read one by one on request. Throws std::runtime_error with the reason.
    XlsWorkbook(const std::string& path, const WorkbookLimits& limits);
    // The sheet names from the workbook's own records. Throws as the constructor does.
    static std::vector<std::string> list_sheets(const std::string& path, const WorkbookLimits& limits);

    const std::vector<std::string>& sheet_names() const override { return names_; }
    void read_sheet(std::size_t index, SheetGrid& grid) const override;

private:
    std::vector<std::uint8_t> stream_;
    WorkbookGlobals globals_;
    std::vector<std::string> names_;
};

} // namespace veltaro::xls
