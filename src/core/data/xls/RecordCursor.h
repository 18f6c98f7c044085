#pragma once
// Reads the data of one record and of the CONTINUE records that carry its rest
// as one sequence. Characters are the exception: where a run of characters goes
// on in the next CONTINUE record, that record starts with a fresh flags byte
// that says whether the characters there are 8 or 16 bits wide.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/xls/BiffRecordReader.h"

namespace veltaro::xls {

class RecordCursor {
public:
    explicit RecordCursor(Bytes first) { segments_.push_back(first); }
    void add_continue(Bytes data) { segments_.push_back(data); }

    bool at_end();
    // All of these throw std::runtime_error when the data ends first.
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::uint64_t count);
    // count characters, 16 bits wide when utf16 is set (else the low bytes of
    // UTF-16, that is Latin-1), appended as UTF-8.
    void unicode_chars(std::uint32_t count, bool utf16, std::string& out);
    // count single bytes, as they are (the caller converts them from their code page).
    void raw_bytes(std::uint32_t count, std::string& out);

private:
    // Moves to the next segment when the current one is used up; false when there is none.
    bool ensure_data();
    [[noreturn]] void cut_short() const;

    std::vector<Bytes> segments_;
    std::size_t segment_ = 0, pos_ = 0;
};

} // namespace veltaro::xls
