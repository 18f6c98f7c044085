/*
 * Walks the records of the first substream, from its BOF to its END_OF_FILE, and gathers them into
 * one WorkbookGlobals. The BOF comes first because the version it gives decides how sheet names
 * and format codes are decoded. After the loop the formats are resolved and each listed sheet is
 * checked to start with a BOF record. A failure throws, so the caller gets a complete result or
 * none.
 */
#include "core/data/xls/WorkbookGlobals.h"

#include <cstdio>
#include <stdexcept>

#include "core/data/xls/RecordCursor.h"

namespace veltaro::xls {

namespace {

constexpr std::uint16_t GLOBALS_SUBSTREAM = 0x0005;

BiffVersion read_version(const BiffRecord& bof) {
    if (bof.id == record::BOF_BIFF2 || bof.id == record::BOF_BIFF3 || bof.id == record::BOF_BIFF4)
        throw std::runtime_error("the workbook is in a format of Excel 4.0 or older (BIFF2 to BIFF4), which is not read");
    // The size is checked before the two reads below: the version lies in bytes 0 and 1, the kind
    // of substream in bytes 2 and 3.
    if (bof.id != record::BOF || bof.data.size() < 4)
        throw std::runtime_error("the workbook stream does not start with a BOF record");
    const std::uint16_t version = le16(bof.data.data());
    if (le16(bof.data.data() + 2) != GLOBALS_SUBSTREAM)
        throw std::runtime_error("the workbook stream does not start with the workbook's own records");
    // BIFF5 and BIFF7 both give 0x0500.
    if (version == 0x0600) return BiffVersion::Biff8;
    if (version == 0x0500) return BiffVersion::Biff5;
    // A 16-bit version prints as at most four hex digits, so "0x", the digits and the closing zero
    // take 7 of the 8 bytes.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(version));
    throw std::runtime_error(std::string("the workbook has the unknown BIFF version ") + text);
}

void check_sheet_start(Bytes stream, const SheetEntry& sheet) {
    // Checked ahead of the reader, which also refuses offsets outside the stream, so that the
    // message can name the sheet. An offset equal to the stream's size is refused too, as no
    // record can start there.
    if (sheet.offset >= stream.size())
        throw std::runtime_error("sheet '" + sheet.name + "' starts at offset " + std::to_string(sheet.offset) +
                                 ", outside the workbook stream of " + std::to_string(stream.size()) + " bytes");
    BiffRecordReader reader(stream, sheet.offset);
    BiffRecord bof;
    if (!reader.next(bof) || bof.id != record::BOF)
        throw std::runtime_error("sheet '" + sheet.name + "' does not start with a BOF record");
}

} // namespace

WorkbookGlobals read_workbook_globals(Bytes stream) {
    WorkbookGlobals g;
    BiffRecordReader reader(stream);
    BiffRecord r;
    if (!reader.next(r)) throw std::runtime_error("the workbook stream is empty");
    g.version = read_version(r);
    // Only format codes change the width of their count with the version; sheet names have a
    // one-byte count in both.
    const CountWidth format_count = g.version == BiffVersion::Biff8 ? CountWidth::Word : CountWidth::Byte;

    bool ended = false;
    while (!ended && reader.next(r)) {
        if (r.id == record::FILEPASS)
            throw std::runtime_error("the workbook is encrypted with a password; save it without one and open it again");
        try {
            switch (r.id) {
            case record::END_OF_FILE: ended = true; break;
            case record::CODEPAGE:
                // Takes effect for the texts read after it: a BIFF5 sheet name or format code is
                // converted with the code page known at that point.
                if (r.data.size() >= 2) g.codepage = CodePage(le16(r.data.data()));
                break;
            case record::DATEMODE:
                if (r.data.size() >= 2) g.date1904 = le16(r.data.data()) == 1;
                break;
            case record::BOUNDSHEET: {
                RecordCursor cursor(r.data);
                SheetEntry sheet;
                sheet.offset = cursor.u32();
                cursor.u8(); // visible, hidden or very hidden: all are read
                sheet.worksheet = cursor.u8() == 0;
                read_text(cursor, CountWidth::Byte, g.version, g.codepage, sheet.name);
                g.sheets.push_back(std::move(sheet));
                break;
            }
            case record::FORMAT: {
                RecordCursor cursor(r.data);
                std::uint16_t id = cursor.u16();
                std::string code;
                read_text(cursor, format_count, g.version, g.codepage, code);
                g.formats.add_format(id, code);
                break;
            }
            case record::XF:
                // The catch below puts the place in front: "record 0x00E0 at offset 1234: it is
                // too short".
                if (r.data.size() < 4) throw std::runtime_error("it is too short");
                g.formats.add_xf(le16(r.data.data() + 2));
                break;
            case record::SST: {
                RecordCursor cursor(r.data);
                while (reader.next_is(record::CONTINUE)) {
                    // A record of its own, so that r still names the SST record if reading the
                    // texts fails.
                    BiffRecord more;
                    reader.next(more);
                    cursor.add_continue(more.data);
                }
                g.strings = SharedStringTable::read(cursor);
                break;
            }
            default: break;
            }
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(record_place(r) + ": " + e.what());
        }
    }
    if (!ended) throw std::runtime_error("the workbook stream ends before the end of the workbook's own records");
    // Has to wait for the end of the loop, since a FORMAT record may follow the XF records that
    // use its id.
    g.formats.resolve();
    for (const SheetEntry& sheet : g.sheets) check_sheet_start(stream, sheet);
    return g;
}

} // namespace veltaro::xls
