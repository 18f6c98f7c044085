#pragma once
#include <string>
#include <string_view>

#include "core/data/FileMeta.h"
#include "core/data/LoadControl.h"
#include "core/data/TextEncoding.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class CSVLoader {
public:
    // Tried in this order; the first that reads the whole file wins.
    static constexpr const auto& ENCODINGS = veltaro::ENCODINGS;

    // Throws VeltaroError when no encoding reads the file or its table has more
    // than MAX_TABLE_CELLS cells (err_csv_too_many_cells), LoadCancelled when
    // `control`'s flag was set; each encoding attempt reports from the start.
    static LoadedFile load_csv(const std::string& path, const Translator& t, const LoadControl& control = {});
    static char detect_separator(const std::string& path, const std::string& encoding);
    static Dataset _normalize_types(const Dataset& d);
};

} // namespace veltaro
