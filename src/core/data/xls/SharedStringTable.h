#pragma once
// The texts of a BIFF8 workbook's SST record (and the CONTINUE records after
// it), which text cells refer to by index.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/xls/RecordCursor.h"

namespace veltaro::xls {

class SharedStringTable {
public:
    SharedStringTable() = default;
    // Reads every text the table announces. Throws std::runtime_error when
    // the records end before the last of them.
    static SharedStringTable read(RecordCursor& cursor);

    std::optional<std::string_view> at(std::uint32_t index) const {
        if (index >= ends_.size()) return std::nullopt;
        std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(chars_).substr(begin, ends_[index] - begin);
    }
    std::size_t size() const { return ends_.size(); }

private:
    std::string chars_;
    std::vector<std::size_t> ends_;
};

} // namespace veltaro::xls
