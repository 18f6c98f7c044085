#pragma once
// The records of a BIFF stream: a 2-byte id, a 2-byte length and that many
// bytes of data, one after the other. Every length is checked against the
// stream before its data is handed out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace veltaro::xls {

using Bytes = std::span<const std::uint8_t>;

inline std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The record ids this reader knows.
namespace record {
constexpr std::uint16_t FORMULA = 0x0006;
constexpr std::uint16_t END_OF_FILE = 0x000A;
constexpr std::uint16_t DATEMODE = 0x0022;
constexpr std::uint16_t FILEPASS = 0x002F;
constexpr std::uint16_t CONTINUE = 0x003C;
constexpr std::uint16_t CODEPAGE = 0x0042;
constexpr std::uint16_t BOUNDSHEET = 0x0085;
constexpr std::uint16_t MULRK = 0x00BD;
constexpr std::uint16_t MULBLANK = 0x00BE;
constexpr std::uint16_t RSTRING = 0x00D6;
constexpr std::uint16_t XF = 0x00E0;
constexpr std::uint16_t MERGEDCELLS = 0x00E5;
constexpr std::uint16_t SST = 0x00FC;
constexpr std::uint16_t LABELSST = 0x00FD;
constexpr std::uint16_t BLANK = 0x0201;
constexpr std::uint16_t NUMBER = 0x0203;
constexpr std::uint16_t LABEL = 0x0204;
constexpr std::uint16_t BOOLERR = 0x0205;
constexpr std::uint16_t STRING = 0x0207;
constexpr std::uint16_t RK = 0x027E;
constexpr std::uint16_t FORMAT = 0x041E;
constexpr std::uint16_t BOF = 0x0809;
// Beginnings of the older formats (Excel 2.x to 4.0), which have no reader here.
constexpr std::uint16_t BOF_BIFF2 = 0x0009;
constexpr std::uint16_t BOF_BIFF3 = 0x0209;
constexpr std::uint16_t BOF_BIFF4 = 0x0409;
} // namespace record

struct BiffRecord {
    std::uint16_t id = 0;
    Bytes data;
    std::size_t offset = 0; // of the record's header in the stream
};

class BiffRecordReader {
public:
    // Throws std::runtime_error when the offset lies outside the stream.
    explicit BiffRecordReader(Bytes stream, std::size_t offset = 0);

    // The next record; false at the end of the stream. Throws std::runtime_error
    // when a header or the data it announces runs past the end.
    bool next(BiffRecord& out);
    // Whether the record after the current one has this id (CONTINUE records
    // carry the rest of a long one).
    bool next_is(std::uint16_t id) const;

private:
    Bytes stream_;
    std::size_t pos_;
};

// "record 0x00FC at offset 1234": where a fault was found, for the user's message.
std::string record_place(const BiffRecord& r);

} // namespace veltaro::xls
