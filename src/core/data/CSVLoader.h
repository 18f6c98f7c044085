#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class CSVLoader {
public:
    // Tried in this order; the first that reads the whole file wins.
    static constexpr std::array<std::string_view, 4> ENCODINGS = {"utf-8-sig", "utf-8", "cp1252", "latin1"};

    static LoadedFile load_csv(const std::string& path, const Translator& t);
    static char detect_separator(const std::string& path, const std::string& encoding);
    static Dataset _normalize_types(const Dataset& d);
};

} // namespace veltaro
