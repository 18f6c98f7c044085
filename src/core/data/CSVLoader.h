#pragma once
#include <string>

#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class CSVLoader {
public:
    static LoadedFile load_csv(const std::string& path, const Translator& t);
    static char detect_separator(const std::string& path, const std::string& encoding);
    static Dataset _normalize_types(const Dataset& d);
};

} // namespace veltaro
