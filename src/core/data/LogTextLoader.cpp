#include "core/data/LogTextLoader.h"

#include "core/Error.h"

namespace veltaro {

LoadedFile LogTextLoader::load_log(const std::string&, const Translator& t) {
    throw VeltaroError(t.tr("err_log_no_data"));
}

} // namespace veltaro
