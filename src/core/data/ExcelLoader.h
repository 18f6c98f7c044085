#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/FileMeta.h"
#include "core/data/LoadControl.h"
#include "core/data/workbook/WorkbookLimits.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class ExcelLoader {
public:
    // Without `sheet`: the first sheet, in workbook order, that keeps a column
    // once its empty rows and columns are gone; later sheets are not read.
    // With `sheet`: that sheet (exact name) by the same rules; one that keeps no
    // column fails with err_excel_no_sheet, an unknown name with
    // err_excel_unknown_sheet naming the sheets there are. FileMeta's
    // sheet_name is the sheet read. Throws VeltaroError with the user's message,
    // LoadCancelled when `control`'s flag was set.
    static LoadedFile load_excel(const std::string& path, const Translator& t, const LoadControl& control = {},
                                 const std::optional<std::string>& sheet = std::nullopt);
    // The same with other bounds against hostile files.
    static LoadedFile load_excel(const std::string& path, const Translator& t, const WorkbookLimits& limits,
                                 const LoadControl& control = {}, const std::optional<std::string>& sheet = std::nullopt);
    // The workbook's sheet names in workbook order, from its own records alone
    // (no sheet is read). Fails with the messages of a load that cannot open it.
    static std::vector<std::string> sheet_names(const std::string& path, const Translator& t);
};

} // namespace veltaro
