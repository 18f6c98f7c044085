#pragma once
// The number-format kind of each cell style (the s attribute of a cell), read
// from the styles part.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data/xlsx/NumberFormats.h"
#include "core/data/xlsx/ZipArchive.h"

namespace veltaro::xlsx {

class CellStyles {
public:
    CellStyles() = default;
    // Reads cellXfs and numFmts of the styles part; a workbook without one has
    // only plain numbers.
    static CellStyles read(const ZipArchive& zip, std::string_view styles_part, std::uint64_t max_bytes);

    // Unknown style indexes are plain numbers.
    NumberFormatKind kind(std::uint32_t style) const {
        return style < kinds_.size() ? kinds_[style] : NumberFormatKind::Number;
    }

private:
    std::vector<NumberFormatKind> kinds_;
};

} // namespace veltaro::xlsx
