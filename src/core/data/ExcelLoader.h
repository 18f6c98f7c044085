#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/FileMeta.h"
#include "core/data/ImportSettings.h"
#include "core/data/LoadControl.h"
#include "core/data/workbook/WorkbookLimits.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class ExcelLoader {
public:
    // Without a sheet the user chose in `settings`: the first sheet, in
    // workbook order, that keeps a column once its empty rows and columns are
    // gone; later sheets are not read. With one: that sheet (exact name) by the
    // same rules; one that keeps no column fails with err_excel_no_sheet, an
    // unknown name with err_excel_unknown_sheet naming the sheets there are.
    // The header is the sheet's row `settings.header_row` (its first unless the
    // user chose another); the rows above it are left out. FileMeta's
    // sheet_name is the sheet read; a chosen header row is recorded as
    // record_user_settings does. The CSV options of `settings` are the
    // dispatcher's to refuse. Throws VeltaroError with the user's message,
    // LoadCancelled when `control`'s flag was set.
    static LoadedFile load_excel(const std::string& path, const Translator& t, const LoadControl& control = {},
                                 const ImportSettings& settings = {});
    // The same with other bounds against hostile files.
    static LoadedFile load_excel(const std::string& path, const Translator& t, const WorkbookLimits& limits,
                                 const LoadControl& control = {}, const ImportSettings& settings = {});
    // The workbook's sheet names in workbook order, from its own records alone
    // (no sheet is read). Fails with the messages of a load that cannot open it.
    static std::vector<std::string> sheet_names(const std::string& path, const Translator& t);
};

} // namespace veltaro
