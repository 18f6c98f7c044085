#pragma once
#include <string>

#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"

namespace veltaro {

// Chooses the reader by the file name's suffix alone; it never opens the file.
// Failures throw VeltaroError with the user's message; running out of memory
// throws std::bad_alloc, which the caller reports as such.
class DataFileLoader {
public:
    static LoadedFile load_file(const std::string& path, const Translator& t);
    // The lower-cased suffix with its point, or "" when the name has none.
    static std::string suffix_of(const std::string& path);
};

} // namespace veltaro
