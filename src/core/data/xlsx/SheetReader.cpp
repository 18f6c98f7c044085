/*
 * Turns the XML of one worksheet into typed cells in a SheetGrid. SheetHandler receives the
 * parser's events: the start of a cell fixes its position, type and style, text gathers in value_,
 * and the end of the cell converts it through make_cell and stores it. Plain numbers go on to
 * number_cell, which asks serial_cell first when the format shows a date or time. Merged areas are
 * collected during the parse and applied to the grid after it.
 */
#include "core/data/xlsx/SheetReader.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/data/Values.h"
#include "core/data/xlsx/SpreadsheetXml.h"

namespace veltaro::xlsx {

namespace {

constexpr std::uint32_t MAX_COLUMNS = 16384; // XFD, the widest sheet a spreadsheet has
// Up to this magnitude a double holds every whole number exactly.
constexpr double MAX_EXACT_WHOLE = 9007199254740992.0; // 2^53

// Both positions count from zero, so the flags are needed to tell an absent half from the first
// row or column.
struct CellRef {
    std::uint32_t row = 0, column = 0;
    bool has_row = false, has_column = false;
};

// "B12" gives column 1, row 11; either half may be absent ("B", "12").
CellRef parse_ref(std::string_view ref) {
    CellRef out;
    std::size_t i = 0;
    std::uint32_t col = 0;
    while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        // Letters are digits from 1 to 26, in either case: "AB" gives 1 * 26 + 2 = 28, which
        // becomes column 27 counted from zero.
        col = col * 26 + std::uint32_t((ref[i] | 0x20) - 'a' + 1);
        // Checked after each letter, so a long run of letters cannot overflow col.
        if (col > MAX_COLUMNS) throw std::runtime_error("cell reference '" + std::string(ref) + "' is out of range");
        ++i;
        out.has_column = true;
    }
    if (out.has_column) out.column = col - 1;
    if (i < ref.size()) {
        std::uint32_t row = 0;
        auto [ptr, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), row);
        // The digits must reach the end of the reference and fit 32 bits. Row 0 is refused because
        // subtracting 1 would wrap around.
        if (ec != std::errc() || ptr != ref.data() + ref.size() || row == 0)
            throw std::runtime_error("cell reference '" + std::string(ref) + "' is not valid");
        out.row = row - 1;
        out.has_row = true;
    }
    return out;
}

// Accepts an unsigned 32-bit number with nothing but surrounding space; empty, signed, overflowing
// or mixed text gives no value, and the caller decides whether that is an error.
std::optional<std::uint32_t> parse_index(std::string_view text) {
    std::uint32_t v = 0;
    auto t = trim(text);
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

// The t attribute of a cell.
enum class CellType : std::uint8_t { Number, SharedString, InlineString, FormulaString, Boolean, Error, Date };

CellType type_code(std::string_view t) {
    if (t.empty() || t == "n") return CellType::Number;
    if (t == "s") return CellType::SharedString;
    if (t == "inlineStr") return CellType::InlineString;
    if (t == "str") return CellType::FormulaString;
    if (t == "b") return CellType::Boolean;
    if (t == "e") return CellType::Error;
    if (t == "d") return CellType::Date;
    // An unknown type is read as a number; make_cell falls back to text when the value does not
    // parse as one.
    return CellType::Number;
}

struct MergedArea {
    CellRef first, last;
};

// Holds the state of one cell at a time plus the running row and column. The context and the grid
// are held by reference and must outlive the handler.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(const SheetContext& context, SheetGrid& grid) : context_(context), grid_(grid) {}

    const std::vector<MergedArea>& merged() const { return merged_; }

    void start(std::string_view name, const char** attributes) override {
        if (name == "c") {
            in_cell_ = true;
            collect_ = false;
            has_value_ = false;
            value_.clear();
            // One pass over the attributes: this runs for every cell of the sheet.
            std::string_view r, t, s;
            // Expat passes names and values alternately and ends the array with a null pointer.
            for (const char** a = attributes; a[0]; a += 2) {
                if (a[0][0] == '\0' || a[0][1] != '\0') continue; // only r, t and s matter
                switch (a[0][0]) {
                case 'r': r = a[1]; break;
                case 't': t = a[1]; break;
                case 's': s = a[1]; break;
                default: break;
                }
            }
            CellRef ref = parse_ref(r);
            // A cell without a reference takes the current row and the column after the previous
            // cell: after C1 comes D1.
            cell_row_ = ref.has_row ? ref.row : row_;
            cell_column_ = ref.has_column ? ref.column : next_column_;
            next_column_ = cell_column_ + 1;
            type_ = type_code(t);
            style_ = parse_index(s).value_or(0); // no style or a broken one: a plain number
        } else if (!in_cell_) {
            if (name == "row") {
                std::string_view r = attribute(attributes, "r");
                auto number = parse_index(r);
                // A missing row number is allowed and continues the count; one that is present but
                // unreadable or zero throws, as its cells would land in the wrong row.
                if (!r.empty() && (!number || *number == 0))
                    throw std::runtime_error("row number '" + std::string(r) + "' is not valid");
                // After a row numbered 5, row_ is 4 and next_row_ is 5, so a following row without
                // a number becomes row 6 of the sheet.
                row_ = number ? *number - 1 : next_row_;
                next_row_ = row_ + 1;
                next_column_ = 0;
            } else if (name == "mergeCell") {
                std::string_view ref = attribute(attributes, "ref");
                std::size_t colon = ref.find(':');
                // A reference without a colon names a single cell, which leaves nothing to merge.
                if (colon != std::string_view::npos)
                    merged_.push_back({parse_ref(ref.substr(0, colon)), parse_ref(ref.substr(colon + 1))});
            }
        } else if (name == "v") {
            collect_ = true;
            // Set by the element itself, not by its text, so an empty v still reaches make_cell. A
            // cell with neither v nor t is not stored in the grid.
            has_value_ = true;
        } else if (name == "rPh") {
            // While this count is above zero, t elements are phonetic hints and stay out of the
            // value.
            ++in_phonetic_;
        } else if (name == "t" && in_phonetic_ == 0) {
            collect_ = true; // text of an inline string, one run after the other
            has_value_ = true;
        }
    }

    void end(std::string_view name) override {
        if (!in_cell_) return;
        if (name == "c") {
            in_cell_ = false;
            // Conversion waits for the closing tag because the text may arrive in several pieces.
            if (has_value_) grid_.set(cell_row_, cell_column_, make_cell());
        } else if (name == "v" || name == "t") {
            collect_ = false;
        } else if (name == "rPh") {
            --in_phonetic_;
        }
    }

    void text(std::string_view chars) override {
        if (collect_) value_.append(chars);
    }

private:
    std::string where() const {
        std::string col;
        // The reverse of the letters in parse_ref: column 27 starts with c = 28, gives 'B', goes
        // on with c = 1 and gives 'A', so "AB".
        for (std::uint32_t c = cell_column_ + 1; c > 0; c = (c - 1) / 26) col.insert(col.begin(), char('A' + (c - 1) % 26));
        return "cell " + col + std::to_string(cell_row_ + 1);
    }

    Cell text_cell(std::string_view text) {
        Cell cell;
        // A default Cell is missing, which is how empty text is reported.
        if (text.empty()) return cell;
        cell.kind = CellKind::Text;
        cell.text = text;
        return cell;
    }

    Cell make_cell() {
        Cell cell;
        if (type_ == CellType::SharedString) {
            if (value_.empty()) return cell;
            auto index = parse_index(value_);
            // An unreadable index and one past the end of the table both leave text empty and end
            // in the same error.
            auto text = index ? context_.strings.at(*index) : std::nullopt;
            if (!text)
                throw std::runtime_error(where() + " refers to shared string '" + std::string(trim(value_)) +
                                         "', but the table holds " + std::to_string(context_.strings.size()));
            // These texts were decoded when the table was read. Decoding them again could change
            // text that merely looks like an escape; inline and formula strings get their single
            // decoding below.
            return text_cell(*text);
        }
        if (type_ == CellType::InlineString || type_ == CellType::FormulaString) {
            decode_escapes(value_);
            return text_cell(value_);
        }
        if (type_ == CellType::Error) return cell;
        if (type_ == CellType::Boolean) {
            std::string_view v = trim(value_);
            cell.kind = CellKind::Bool;
            cell.integer = v == "1" || v == "true" ? 1 : 0;
            return cell;
        }
        if (type_ == CellType::Date) {
            // Dates of this type are stored as text rather than serial numbers; one that does not
            // parse is kept as text.
            if (auto dt = parse_datetime(value_)) {
                cell.kind = CellKind::DateTime;
                cell.integer = *dt;
                return cell;
            }
            return text_cell(value_);
        }
        auto number = parse_number(value_);
        // A value that is no number is kept as the text the file holds.
        if (!number) return text_cell(trim(value_));
        cell = number_cell(number->value, context_.styles.kind(style_), context_.date1904);
        // A whole number written out in full keeps all its digits, also beyond 2^53.
        if (number->whole && (cell.kind == CellKind::Integer || cell.kind == CellKind::Float)) {
            cell.kind = CellKind::Integer;
            cell.integer = number->integer;
        }
        return cell;
    }

    const SheetContext& context_;
    SheetGrid& grid_;
    std::vector<MergedArea> merged_;
    std::uint32_t row_ = 0, next_row_ = 0, next_column_ = 0;
    std::uint32_t cell_row_ = 0, cell_column_ = 0, style_ = 0;
    CellType type_ = CellType::Number;
    std::string value_;
    bool in_cell_ = false, collect_ = false, has_value_ = false;
    int in_phonetic_ = 0;
};

} // namespace

Cell serial_cell(double serial, NumberFormatKind kind, bool date1904) {
    Cell cell;
    // Serial numbers outside the years 1 to 9999 show no date; they stay numbers.
    if (!(serial >= -693593.0 && serial < 2958466.0)) return cell;
    // Rounding down keeps the fraction from 0 up to 1 for negative serials too: -1.25 is day -2
    // plus 0.75.
    double days = std::floor(serial);
    // Split off the day first: the fraction is exact, so the time keeps microseconds.
    double fraction = serial - days;
    // Only day 0 gives a bare time of day; 1.5 under a time format becomes a date-time, so its day
    // is not lost.
    if (kind == NumberFormatKind::TimeOfDay && days == 0.0) {
        // 0.75 gives 64800 seconds, which is 18:00. A fraction just below 1 can round up to 86400,
        // and the remainder turns that into midnight.
        std::int64_t seconds = std::llround(fraction * 86400.0) % 86400;
        cell.kind = CellKind::TimeOfDay;
        cell.integer = seconds * US_PER_SECOND;
        return cell;
    }
    // Day 0 of each date system. Counted from 1899-12-30, serial 45292 is 2024-01-01.
    static const std::int64_t epoch1900 = days_from_civil(1899, 12, 30);
    static const std::int64_t epoch1904 = days_from_civil(1904, 1, 1);
    std::int64_t day = std::int64_t(days) + (date1904 ? epoch1904 : epoch1900);
    // A serial number carries about a microsecond at present-day dates and writers
    // round it to 15-17 digits: a time within a microsecond of a whole millisecond
    // is that millisecond (20:00 must not come back as 20:00:00.000001).
    std::int64_t us = std::llround(fraction * double(US_PER_DAY));
    // Rounds to the nearest millisecond: 72000000001 becomes 72000000000, one microsecond away,
    // and is replaced. A time 250 microseconds off keeps its digits.
    std::int64_t ms = (us + 500) / 1000 * 1000;
    if (us - ms <= 1 && ms - us <= 1) us = ms;
    cell.kind = CellKind::DateTime;
    // If the time rounded up to a full day, this sum carries it into the next day.
    cell.integer = day * US_PER_DAY + us;
    return cell;
}

Cell number_cell(double value, NumberFormatKind kind, bool date1904) {
    Cell cell;
    if (std::isnan(value)) return cell;
    if (kind != NumberFormatKind::Number) {
        Cell dated = serial_cell(value, kind, date1904);
        // A serial outside the date range comes back missing and continues below as a plain
        // number.
        if (dated.kind != CellKind::Missing) return dated;
    }
    // The magnitude test keeps the cast in range and sends infinity, which equals its own floor,
    // to the Float branch.
    if (value == std::floor(value) && std::fabs(value) <= MAX_EXACT_WHOLE) {
        cell.kind = CellKind::Integer;
        cell.integer = std::int64_t(value);
    } else {
        cell.kind = CellKind::Float;
        cell.number = value;
    }
    return cell;
}

void read_sheet_part(const ZipArchive& zip, std::string_view part, const SheetContext& context,
                     std::uint64_t max_bytes, SheetGrid& grid) {
    SheetHandler handler(context, grid);
    parse_part(zip, part, max_bytes, handler);
    // Runs after the whole parse, because the merge list follows the cells in a worksheet and the
    // grid must hold them first.
    for (const MergedArea& m : handler.merged())
        grid.keep_first_of_merged(m.first.row, m.first.column, m.last.row, m.last.column);
}

} // namespace veltaro::xlsx
