#pragma once
// An Office Open XML workbook (xlsx, xlsm, xltx, xltm): a ZIP container of XML
// parts, read with our own streaming reader.
#include <memory>
#include <string>

#include "core/data/workbook/Workbook.h"
#include "core/data/xlsx/CellStyles.h"
#include "core/data/xlsx/SharedStrings.h"
#include "core/data/xlsx/WorkbookParts.h"
#include "core/data/xlsx/ZipArchive.h"

namespace veltaro::xlsx {

class XlsxWorkbook : public Workbook {
public:
    // Reads the workbook, relationships, styles and shared strings; the sheets
    // are read one by one on request. Throws as open_workbook does.
    XlsxWorkbook(const std::string& path, const WorkbookLimits& limits);
    // The sheet names from the workbook part alone. Throws as the constructor does.
    static std::vector<std::string> list_sheets(const std::string& path, const WorkbookLimits& limits);

    const std::vector<std::string>& sheet_names() const override { return names_; }
    void read_sheet(std::size_t index, SheetGrid& grid) const override;

private:
    WorkbookLimits limits_;
    ZipArchive zip_;
    WorkbookParts parts_;
    std::vector<std::string> names_;
    CellStyles styles_;
    SharedStrings strings_;
};

} // namespace veltaro::xlsx
