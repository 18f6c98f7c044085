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
    // out. A workbook without the part has an empty table. A table of more
    // than `max_strings` texts throws WorkbookLimitError as soon as the one
    // past the limit ends: a few bytes of "<si/>" each would otherwise make a
    // small archive hold an index far beyond any sheet's cells.
    static SharedStrings read(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes,
                              std::uint64_t max_strings);

    std::size_t size() const { return ends_.size(); }
    std::optional<std::string_view> at(std::size_t index) const {
        if (index >= ends_.size()) return std::nullopt;
        std::uint64_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(chars_).substr(begin, ends_[index] - begin);
    }

private:
    friend class SharedStringsHandler;
    std::string chars_;
    // 32-bit ends keep the index of tens of millions of texts at half the size;
    // the reader refuses a table whose characters would pass 4 GiB.
    std::vector<std::uint32_t> ends_;
};

} // namespace veltaro::xlsx
