#include "core/data/CSVLoader.h"

#include "core/Error.h"
#include "core/data/TypeNormalization.h"

namespace veltaro {

Dataset CSVLoader::_normalize_types(const Dataset& d) { return normalize_types(d); }

LoadedFile CSVLoader::load_csv(const std::string&, const Translator&) {
    throw VeltaroError("CSV konnte nicht gelesen werden: not implemented");
}

char CSVLoader::detect_separator(const std::string&, const std::string&) { return ','; }

} // namespace veltaro
