#pragma once
#include <string>

#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class LogTextLoader {
public:
    static LoadedFile load_log(const std::string& path, const Translator& t);
};

} // namespace veltaro
