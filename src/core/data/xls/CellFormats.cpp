/*
 * Turns the collected format ids into kinds_, index for index, looking in custom_ before the
 * built-in kinds.
 */
#include "core/data/xls/CellFormats.h"

namespace veltaro::xls {

void CellFormats::resolve() {
    kinds_.clear();
    kinds_.reserve(xf_formats_.size());
    for (std::uint16_t id : xf_formats_) {
        auto it = custom_.find(id);
        kinds_.push_back(it != custom_.end() ? it->second : xlsx::builtin_format_kind(id));
    }
}

} // namespace veltaro::xls
