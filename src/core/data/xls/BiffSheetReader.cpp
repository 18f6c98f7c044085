/*
 * Turns the records of one sheet's substream into cells of a SheetGrid. read_sheet_records starts
 * at the sheet's offset and feeds records to SheetRecords::take, which stores cells at once and
 * collects merged areas, until the sheet's own end record arrives. Two things need state between
 * records: a formula's text comes in a later STRING record, and merged areas wait for finish(),
 * when the cells are in. Long texts draw their CONTINUE records from the same reader, so take()
 * moves it forward too.
 */
#include "core/data/xls/BiffSheetReader.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/xls/RecordCursor.h"
#include "core/data/xlsx/SheetReader.h"

namespace veltaro::xls {

namespace {

// In the record's order, rows before columns; keep_first_of_merged takes both firsts before both
// lasts.
struct MergedArea {
    std::uint16_t first_row, last_row, first_column, last_column;
};

double le_double(const std::uint8_t* p) {
    return std::bit_cast<double>(std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32));
}

// An RK value: a 30-bit integer or the top 30 bits of a double, either of them
// possibly a hundredth of the value.
double rk_value(std::uint32_t rk) {
    // Bit 0x02 picks the integer, whose arithmetic shift keeps the sign; bit 0x01 asks for the
    // division. 0x1EF has both set: 495 >> 2 is 123, giving 1.23. 0x3FF00000 has neither and
    // becomes the high half of the double 1.0.
    double v = rk & 0x02 ? double(std::int32_t(rk) >> 2) : std::bit_cast<double>(std::uint64_t(rk & 0xFFFFFFFCu) << 32);
    return rk & 0x01 ? v / 100.0 : v;
}

class SheetRecords {
public:
    SheetRecords(const WorkbookGlobals& globals, SheetGrid& grid) : g_(globals), grid_(grid) {}

    // false once the sheet's EOF is reached.
    bool take(const BiffRecord& r, BiffRecordReader& reader) {
        const std::uint8_t* p = r.data.data();
        const std::size_t size = r.data.size();
        switch (r.id) {
        case record::BOF: ++depth_; break;
        // The sheet's BOF makes depth_ 1, a chart's makes it 2. A chart's EOF thus returns to 1
        // and reading goes on, while the sheet's own reaches 0 and ends it.
        case record::END_OF_FILE: return --depth_ > 0;
        default: break;
        }
        if (depth_ != 1) return true; // inside an embedded chart
        switch (r.id) {
        case record::NUMBER:
            need(r, 14);
            number(p, le_double(p + 6));
            break;
        case record::RK:
            need(r, 10);
            number(p, rk_value(le32(p + 6)));
            break;
        case record::MULRK: {
            need(r, 6);
            // Row and first column take 4 bytes, each cell 6, and the last 2 bytes are not read: a
            // length of 18 gives two cells. The check above keeps size - 6 from wrapping.
            if ((size - 6) % 6 != 0) bad(r, "its length does not fit whole cells");
            const std::uint16_t row = le16(p);
            const std::uint32_t first = le16(p + 2);
            for (std::size_t i = 0; i < (size - 6) / 6; ++i) {
                const std::uint8_t* cell = p + 4 + 6 * i;
                set(row, std::uint32_t(first + i),
                    xlsx::number_cell(rk_value(le32(cell + 2)), g_.formats.kind(le16(cell)), g_.date1904));
            }
            break;
        }
        case record::LABELSST: {
            need(r, 10);
            const std::uint32_t index = le32(p + 6);
            auto text = g_.strings.at(index);
            if (!text)
                bad(r, "it refers to shared string " + std::to_string(index) + ", but the table holds " +
                           std::to_string(g_.strings.size()));
            text_cell(p, *text);
            break;
        }
        case record::LABEL:
        case record::RSTRING: {
            need(r, 8);
            // This call may advance the reader, but p points into the stream itself and stays
            // valid for text_cell.
            std::string text = read_cell_text(r, reader, 6);
            text_cell(p, text);
            break;
        }
        case record::BOOLERR:
            need(r, 8);
            // A nonzero p[7] marks an error code, for which no cell is stored.
            if (p[7] == 0) {
                Cell cell;
                cell.kind = CellKind::Bool;
                cell.integer = p[6] != 0;
                set(le16(p), le16(p + 2), cell);
            }
            break;
        case record::FORMULA:
            need(r, 20);
            formula(p);
            break;
        case record::STRING:
            // The text result of the formula just before.
            if (pending_text_) {
                std::string text = read_cell_text(r, reader, 0);
                Cell cell;
                if (!text.empty()) {
                    cell.kind = CellKind::Text;
                    cell.text = text;
                }
                set(pending_row_, pending_column_, cell);
                pending_text_ = false;
            }
            break;
        case record::MERGEDCELLS: {
            need(r, 2);
            const std::size_t count = le16(p);
            if (size < 2 + count * 8) bad(r, "it is shorter than its " + std::to_string(count) + " areas");
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* a = p + 2 + 8 * i;
                merged_.push_back({le16(a), le16(a + 2), le16(a + 4), le16(a + 6)});
            }
            break;
        }
        default: break;
        }
        return true;
    }

    void finish() {
        for (const MergedArea& m : merged_)
            grid_.keep_first_of_merged(m.first_row, m.first_column, m.last_row, m.last_column);
    }

private:
    [[noreturn]] static void bad(const BiffRecord& r, const std::string& why) {
        throw std::runtime_error(record_place(r) + ": " + why);
    }
    static void need(const BiffRecord& r, std::size_t bytes) {
        if (r.data.size() < bytes) bad(r, "it is shorter than its " + std::to_string(bytes) + " bytes");
    }

    void set(std::uint32_t row, std::uint32_t column, const Cell& cell) {
        // Storing any cell ends the wait for a formula's text, so a STRING record that turns up
        // after another cell cannot overwrite the formula's place.
        pending_text_ = false;
        grid_.set(row, column, cell);
    }

    void number(const std::uint8_t* p, double value) {
        set(le16(p), le16(p + 2), xlsx::number_cell(value, g_.formats.kind(le16(p + 4)), g_.date1904));
    }

    void text_cell(const std::uint8_t* p, std::string_view text) {
        Cell cell;
        if (!text.empty()) {
            cell.kind = CellKind::Text;
            cell.text = text;
        }
        set(le16(p), le16(p + 2), cell);
    }

    // A text that starts at the given offset of the record and may go on in CONTINUE records.
    std::string read_cell_text(const BiffRecord& r, BiffRecordReader& reader, std::size_t at) {
        // Callers must have checked that the record holds `at` bytes, as subspan does not.
        RecordCursor cursor(r.data.subspan(at));
        while (reader.next_is(record::CONTINUE)) {
            // A record of its own, so that r still names the text's first record in an error
            // message.
            BiffRecord more;
            reader.next(more);
            cursor.add_continue(more.data);
        }
        std::string text;
        try {
            read_text(cursor, CountWidth::Word, g_.version, g_.codepage, text);
        } catch (const std::runtime_error& e) {
            // The cursor knows no stream offset, so its message is thrown again with the record's
            // place in front.
            bad(r, e.what());
        }
        return text;
    }

    void formula(const std::uint8_t* p) {
        const std::uint32_t row = le16(p), column = le16(p + 2);
        // A result that is no number is marked by 0xFFFF in its top two bytes.
        if (le16(p + 12) != 0xFFFF) {
            number(p, le_double(p + 6));
            return;
        }
        Cell cell;
        switch (p[6]) {
        case 0: // a text, in the STRING record that follows
            set(row, column, cell);
            // Raised only after set(), which clears it. The missing cell stored above stands if no
            // STRING record follows.
            pending_text_ = true;
            pending_row_ = row;
            pending_column_ = column;
            return;
        case 1:
            cell.kind = CellKind::Bool;
            cell.integer = p[8] != 0;
            break;
        default: break; // an error or an empty text: missing
        }
        set(row, column, cell);
    }

    const WorkbookGlobals& g_;
    SheetGrid& grid_;
    int depth_ = 0;
    std::vector<MergedArea> merged_;
    bool pending_text_ = false;
    std::uint32_t pending_row_ = 0, pending_column_ = 0;
};

} // namespace

void read_sheet_records(Bytes stream, const SheetEntry& sheet, const WorkbookGlobals& globals, SheetGrid& grid) {
    if (!sheet.worksheet) return;
    BiffRecordReader reader(stream, sheet.offset);
    SheetRecords records(globals, grid);
    BiffRecord r;
    while (reader.next(r))
        if (!records.take(r, reader)) {
            records.finish();
            return;
        }
    // Reached only when the records run out before the sheet's EOF; merged areas then stay
    // unapplied.
    throw std::runtime_error("the workbook stream ends inside the sheet");
}

} // namespace veltaro::xls
