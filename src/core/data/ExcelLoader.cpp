#include "core/data/ExcelLoader.h"

#include "core/Error.h"

namespace veltaro {

LoadedFile ExcelLoader::load_excel(const std::string&, const Translator& t) {
    throw VeltaroError(t.tr("err_excel_reader_required"));
}

} // namespace veltaro
