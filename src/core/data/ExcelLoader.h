#pragma once
#include <string>

#include "core/data/FileMeta.h"
#include "core/data/LoadControl.h"
#include "core/data/workbook/WorkbookLimits.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class ExcelLoader {
public:
    // The first sheet, in workbook order, that keeps a column once its empty
    // rows and columns are gone; later sheets are not read. Throws VeltaroError
    // with the user's message, LoadCancelled when `control`'s flag was set.
    static LoadedFile load_excel(const std::string& path, const Translator& t, const LoadControl& control = {});
    // The same with other bounds against hostile files.
    static LoadedFile load_excel(const std::string& path, const Translator& t, const WorkbookLimits& limits,
                                 const LoadControl& control = {});
};

} // namespace veltaro
