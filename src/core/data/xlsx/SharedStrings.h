#pragma once
// The shared strings table: the texts that string cells point to by index.
// It can be the largest part of a workbook, so it is streamed and kept as one
// buffer of characters plus end offsets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/xlsx/ZipArchive.h"

namespace veltaro::xlsx {

class SharedStrings {
public:
    SharedStrings() = default;
    // Rich text (several runs) is joined into one text; phonetic hints are left
    // out. A workbook without the part has an empty table.
    static SharedStrings read(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes);

    std::size_t size() const { return ends_.size(); }
    std::optional<std::string_view> at(std::size_t index) const {
        if (index >= ends_.size()) return std::nullopt;
        std::uint64_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(chars_).substr(begin, ends_[index] - begin);
    }

private:
    friend class SharedStringsHandler;
    std::string chars_;
    std::vector<std::uint64_t> ends_;
};

} // namespace veltaro::xlsx
