#pragma once
#include <string>

#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class ExcelLoader {
public:
    static LoadedFile load_excel(const std::string& path, const Translator& t);
};

} // namespace veltaro
