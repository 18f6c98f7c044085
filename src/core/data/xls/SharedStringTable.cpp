#include "core/data/xls/SharedStringTable.h"

#include <stdexcept>

#include "core/data/xls/BiffText.h"

namespace veltaro::xls {

SharedStringTable SharedStringTable::read(RecordCursor& cursor) {
    SharedStringTable table;
    cursor.u32(); // references to the table in the whole workbook
    const std::uint32_t count = cursor.u32();
    static const CodePage unused; // BIFF8 texts are Unicode
    for (std::uint32_t i = 0; i < count; ++i) {
        // The count is not trusted for the reservation: each text takes at
        // least three bytes, so a count that lies ends with the data.
        if (cursor.at_end())
            throw std::runtime_error("the shared string table announces " + std::to_string(count) +
                                     " texts but holds " + std::to_string(i));
        read_text(cursor, CountWidth::Word, BiffVersion::Biff8, unused, table.chars_);
        table.ends_.push_back(table.chars_.size());
    }
    return table;
}

} // namespace veltaro::xls
