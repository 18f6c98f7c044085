/*
 * Turns typed vectors into columns and answers per-row questions about them by switching on the
 * column's kind. Integer and date-time values share one 64-bit store, floats and true/false bytes
 * have their own, and text is one run of characters with an end offset and a cell kind per row.
 * Operations that pick or join rows return a new column and leave the source as it was. Text
 * columns come out of the builder, which gathers cells and hands its storage over at the end,
 * except when two columns are joined: then the stores are appended directly and the later end
 * offsets shifted.
 */
#include "core/data/Column.h"

#include <cassert>
#include <cmath>
#include <type_traits>
#include <utility>

#include "core/HugePages.h"

namespace veltaro {

const char* kind_name(Kind k) {
    switch (k) {
    case Kind::Integer: return "integer";
    case Kind::Float: return "float";
    case Kind::Bool: return "bool";
    case Kind::DateTime: return "datetime";
    case Kind::Text: return "text";
    }
    return "text";
}

Column Column::integers(std::string name, std::vector<std::int64_t> values) {
    Column c;
    // The size is read before the vector is moved from; after the move it would no longer tell the
    // row count. The other factories keep the same order.
    c.name_ = std::move(name); c.kind_ = Kind::Integer; c.size_ = values.size(); c.ints_ = GrowingVector<std::int64_t>(std::move(values));
    return c;
}
Column Column::floats(std::string name, std::vector<double> values) {
    Column c;
    c.name_ = std::move(name); c.kind_ = Kind::Float; c.size_ = values.size(); c.floats_ = GrowingVector<double>(std::move(values));
    return c;
}
Column Column::bools(std::string name, std::vector<std::uint8_t> values) {
    Column c;
    c.name_ = std::move(name); c.kind_ = Kind::Bool; c.size_ = values.size(); c.bools_ = GrowingVector<std::uint8_t>(std::move(values));
    return c;
}
Column Column::datetimes(std::string name, std::vector<DateTimeUs> values) {
    Column c;
    // Date-times go into the integer store, so only the kind tells the two apart.
    c.name_ = std::move(name); c.kind_ = Kind::DateTime; c.size_ = values.size(); c.ints_ = GrowingVector<std::int64_t>(std::move(values));
    return c;
}

bool Column::is_missing(std::size_t row) const {
    switch (kind_) {
    case Kind::Integer:
    case Kind::Bool: return false;
    case Kind::Float: return std::isnan(floats_[row]);
    case Kind::DateTime: return ints_[row] == MISSING_DATETIME;
    // The cell's kind decides, not its length: an empty text is a value, not a missing one.
    case Kind::Text: return kinds_[row] == CellKind::Missing;
    }
    return true;
}

std::string_view Column::text_at(std::size_t row) const {
    // A cell begins where the one before it ends. With the texts "ab", "" and "cde" the ends are
    // 2, 2 and 5, so row 2 begins at 2 and is 3 bytes long.
    std::uint64_t begin = row == 0 ? 0 : ends_[row - 1];
    return std::string_view(chars_.data() + begin, ends_[row] - begin);
}

Cell Column::cell(std::size_t row) const {
    // The fresh cell is already Missing, so a NaN or a missing date-time below just leaves it
    // alone.
    Cell c;
    switch (kind_) {
    case Kind::Integer: c.kind = CellKind::Integer; c.integer = ints_[row]; break;
    case Kind::Bool: c.kind = CellKind::Bool; c.integer = bools_[row]; break;
    case Kind::Float:
        if (!std::isnan(floats_[row])) { c.kind = CellKind::Float; c.number = floats_[row]; }
        break;
    case Kind::DateTime:
        if (ints_[row] != MISSING_DATETIME) { c.kind = CellKind::DateTime; c.integer = ints_[row]; }
        break;
    case Kind::Text: {
        c.kind = kinds_[row];
        c.text = text_at(row);
        switch (c.kind) {
        // The value is parsed again from the text form at each call; a text that does not parse
        // gives 0 and keeps its kind.
        case CellKind::Integer: c.integer = parse_number(c.text).value_or(ParsedNumber{}).integer; break;
        case CellKind::Float: c.number = parse_number(c.text).value_or(ParsedNumber{}).value; break;
        case CellKind::Bool: c.integer = c.text == "True" ? 1 : 0; break;
        case CellKind::DateTime: c.integer = parse_datetime(c.text).value_or(0); break;
        case CellKind::TimeOfDay: {
            unsigned h = 0, m = 0, s = 0;
            // Digits are taken by fixed position, as in "01:02:03", which makes 3723 seconds
            // before scaling. A shorter text counts as midnight.
            if (c.text.size() >= 8) {
                h = unsigned((c.text[0] - '0') * 10 + (c.text[1] - '0'));
                m = unsigned((c.text[3] - '0') * 10 + (c.text[4] - '0'));
                s = unsigned((c.text[6] - '0') * 10 + (c.text[7] - '0'));
            }
            c.integer = (std::int64_t(h) * 3600 + m * 60 + s) * US_PER_SECOND;
            break;
        }
        default: break;
        }
        break;
    }
    }
    return c;
}

double Column::number_at(std::size_t row) const {
    switch (kind_) {
    case Kind::Integer: return double(ints_[row]);
    case Kind::Float: return floats_[row];
    case Kind::Bool: return bools_[row] ? 1.0 : 0.0;
    // Date-time and text columns give NaN for every row, even where a text cell holds a number.
    default: return std::nan("");
    }
}

Column Column::renamed(std::string name) const {
    Column c = *this;
    c.name_ = std::move(name);
    return c;
}

// Positions may repeat or run backwards, but each must be below size(), as none is checked here.
Column Column::take(const std::vector<std::size_t>& rows) const {
    switch (kind_) {
    case Kind::Integer:
    case Kind::DateTime: {
        std::vector<std::int64_t> v; v.reserve(rows.size());
        for (auto r : rows) v.push_back(ints_[r]);
        return kind_ == Kind::Integer ? integers(name_, std::move(v)) : datetimes(name_, std::move(v));
    }
    case Kind::Float: {
        std::vector<double> v; v.reserve(rows.size());
        for (auto r : rows) v.push_back(floats_[r]);
        return floats(name_, std::move(v));
    }
    case Kind::Bool: {
        std::vector<std::uint8_t> v; v.reserve(rows.size());
        for (auto r : rows) v.push_back(bools_[r]);
        return bools(name_, std::move(v));
    }
    case Kind::Text: {
        TextColumnBuilder b;
        b.reserve(rows.size());
        for (auto r : rows) b.add(kinds_[r], text_at(r));
        return b.finish(name_);
    }
    }
    return {};
}

Column Column::slice(std::size_t first, std::size_t count) const {
    // Comparing with size_ - first avoids a sum that could wrap around. With 10 rows, first 8 and
    // count 5, the test 5 <= 2 fails.
    assert(first <= size_ && count <= size_ - first);
    auto part = [&](const auto& v) {
        std::vector<std::remove_cvref_t<decltype(v[0])>> out;
        // Reserving comes first so that the assignment fills this storage instead of allocating
        // its own.
        reserve_huge_paged(out, count);
        out.assign(v.begin() + std::ptrdiff_t(first), v.begin() + std::ptrdiff_t(first + count));
        return out;
    };
    switch (kind_) {
    case Kind::Integer: return integers(name_, part(ints_));
    case Kind::DateTime: return datetimes(name_, part(ints_));
    case Kind::Float: return floats(name_, part(floats_));
    case Kind::Bool: return bools(name_, part(bools_));
    case Kind::Text: {
        TextColumnBuilder b;
        b.reserve(count);
        for (std::size_t r = first; r < first + count; ++r) b.add(kinds_[r], text_at(r));
        return b.finish(name_);
    }
    }
    return {};
}

Column Column::with_rows_of(const Column& later) const {
    assert(name_ == later.name_ && kind_ == later.kind_ && "the same column");
    Column out;
    out.name_ = name_;
    out.kind_ = kind_;
    out.size_ = size_ + later.size_;
    switch (kind_) {
    case Kind::Integer:
    case Kind::DateTime: out.ints_ = ints_.appended(later.ints_); break;
    case Kind::Float: out.floats_ = floats_.appended(later.floats_); break;
    case Kind::Bool: out.bools_ = bools_.appended(later.bools_); break;
    case Kind::Text: {
        out.chars_ = chars_.appended(later.chars_);
        out.kinds_ = kinds_.appended(later.kinds_);
        // Later ends count from the start of their own characters, so each moves up by the bytes
        // already here. With 5 bytes here, later ends 2 and 6 become 7 and 11.
        const std::uint64_t base = chars_.size();
        out.ends_ = ends_.appended_with(later.size_, [&](std::uint64_t* ends) {
            for (std::uint64_t end : later.ends_) *ends++ = base + end;
        });
        break;
    }
    }
    return out;
}

void TextColumnBuilder::reserve(std::size_t rows, std::size_t bytes) {
    reserve_huge_paged(ends_, rows);
    reserve_huge_paged(kinds_, rows);
    // Without a byte estimate the characters grow as cells arrive.
    if (bytes) reserve_huge_paged(chars_, bytes);
}

void TextColumnBuilder::add(CellKind kind, std::string_view text_form) {
    // A missing cell adds no bytes, whatever text came with it, but still gets an end and a kind,
    // so that both vectors keep one entry per row.
    if (kind != CellKind::Missing) chars_.insert(chars_.end(), text_form.begin(), text_form.end());
    ends_.push_back(chars_.size());
    kinds_.push_back(kind);
}

// Kinds other than Text are written from the cell's number or integer; its text member is not read
// for them.
void TextColumnBuilder::add_cell(const Cell& cell) {
    switch (cell.kind) {
    case CellKind::Missing: add_missing(); break;
    case CellKind::Text: add_text(cell.text); break;
    case CellKind::Integer: add(CellKind::Integer, std::to_string(cell.integer)); break;
    case CellKind::Float: add(CellKind::Float, float_text(cell.number)); break;
    case CellKind::Bool: add(CellKind::Bool, cell.integer ? "True" : "False"); break;
    case CellKind::DateTime: add(CellKind::DateTime, datetime_text(cell.integer)); break;
    case CellKind::TimeOfDay: add(CellKind::TimeOfDay, time_of_day_text(cell.integer)); break;
    }
}

void TextColumnBuilder::append(TextColumnBuilder& later) {
    // Taken before the insert below, which changes the size the later ends are shifted by.
    const std::uint64_t base = chars_.size();
    chars_.insert(chars_.end(), later.chars_.begin(), later.chars_.end());
    ends_.reserve(ends_.size() + later.ends_.size());
    for (std::uint64_t end : later.ends_) ends_.push_back(base + end);
    kinds_.insert(kinds_.end(), later.kinds_.begin(), later.kinds_.end());
    later.clear();
}

void TextColumnBuilder::clear() {
    chars_.clear();
    ends_.clear();
    kinds_.clear();
}

Column TextColumnBuilder::finish(std::string name) {
    Column c;
    c.name_ = std::move(name);
    c.kind_ = Kind::Text;
    // Counted from the kinds while the builder still holds them; they are moved out below.
    c.size_ = kinds_.size();
    // Giving back a little slack would cost a copy of all texts.
    const bool much_slack = chars_.capacity() - chars_.size() > chars_.size() / 8;
    // For 800 bytes of text the limit is 100: a capacity of 900 stays, 901 is shrunk.
    if (much_slack) chars_.shrink_to_fit();
    // The exchange leaves an empty vector behind, so the builder can start another column, though
    // without its reserved storage.
    c.chars_ = GrowingVector<char>(std::exchange(chars_, {}));
    c.ends_ = GrowingVector<std::uint64_t>(std::exchange(ends_, {}));
    c.kinds_ = GrowingVector<CellKind>(std::exchange(kinds_, {}));
    return c;
}

} // namespace veltaro
