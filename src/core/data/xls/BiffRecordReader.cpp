/*
 * Steps through a byte stream record by record, keeping pos_ on the next header, so that next()
 * can hand out a checked view of the data and next_is() can look at the following id without
 * moving.
 */
#include "core/data/xls/BiffRecordReader.h"

#include <cstdio>
#include <stdexcept>

namespace veltaro::xls {

BiffRecordReader::BiffRecordReader(Bytes stream, std::size_t offset) : stream_(stream), pos_(offset) {
    // An offset equal to the size is accepted and gives a reader without records; a larger one
    // would make size - pos_ wrap around in the methods below.
    if (offset > stream.size())
        throw std::runtime_error("offset " + std::to_string(offset) + " lies outside the workbook stream of " +
                                 std::to_string(stream.size()) + " bytes");
}

bool BiffRecordReader::next(BiffRecord& out) {
    const std::size_t left = stream_.size() - pos_;
    if (left == 0) return false;
    if (left < 4) throw std::runtime_error("the workbook stream ends inside a record header at offset " + std::to_string(pos_));
    const std::uint8_t* p = stream_.data() + pos_;
    const std::size_t length = le16(p + 2);
    // With 10 bytes left, a length of up to 6 passes.
    if (length > left - 4)
        throw std::runtime_error("a record at offset " + std::to_string(pos_) + " announces " + std::to_string(length) +
                                 " bytes, but the workbook stream ends after " + std::to_string(left - 4));
    out.id = le16(p);
    out.data = stream_.subspan(pos_ + 4, length);
    out.offset = pos_;
    pos_ += 4 + length;
    return true;
}

bool BiffRecordReader::next_is(std::uint16_t id) const {
    return stream_.size() - pos_ >= 4 && le16(stream_.data() + pos_) == id;
}

std::string record_place(const BiffRecord& r) {
    char id[8];
    std::snprintf(id, sizeof id, "0x%04X", unsigned(r.id));
    return std::string("record ") + id + " at offset " + std::to_string(r.offset);
}

} // namespace veltaro::xls
