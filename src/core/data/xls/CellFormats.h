#pragma once
// The number-format kind of each extended format (XF) record, which cell
// records refer to by index: FORMAT records give codes to format ids, XF
// records name a format id each, in the order cells count them.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "core/data/xlsx/NumberFormats.h"

namespace veltaro::xls {

using xlsx::NumberFormatKind;

class CellFormats {
public:
    // A code written down overrides the built-in meaning of its id, also when
    // it comes after the XF records that use it.
    void add_format(std::uint16_t id, std::string_view code) { custom_[id] = xlsx::format_code_kind(code); }
    void add_xf(std::uint16_t format_id) { xf_formats_.push_back(format_id); }
    // Call once all records are in.
    void resolve();

    // Unknown XF indexes are plain numbers.
    NumberFormatKind kind(std::uint16_t xf) const {
        return xf < kinds_.size() ? kinds_[xf] : NumberFormatKind::Number;
    }

private:
    std::map<std::uint16_t, NumberFormatKind> custom_;
    std::vector<std::uint16_t> xf_formats_;
    std::vector<NumberFormatKind> kinds_;
};

} // namespace veltaro::xls
