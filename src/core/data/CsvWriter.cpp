#include "core/data/CsvWriter.h"

#include <charconv>
#include <cmath>

namespace veltaro {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::size_t FLUSH_AT = 1 << 20;

// One buffer for the whole file, handed to the disk in large pieces.
class CsvOut {
public:
    explicit CsvOut(AtomicFile& file) : file_(file) { buf_.reserve(FLUSH_AT + 4096); }

    void raw(std::string_view s) { buf_.append(s); }
    void raw(char c) { buf_.push_back(c); }

    void field(std::string_view s) {
        // One pass with plain compares: find_first_of would search the set per byte.
        bool needs_quotes = false;
        for (char c : s) needs_quotes |= c == ';' || c == '"' || c == '\n' || c == '\r';
        if (!needs_quotes) { buf_.append(s); return; }
        buf_.push_back('"');
        for (char c : s) {
            if (c == '"') buf_.push_back('"');
            buf_.push_back(c);
        }
        buf_.push_back('"');
    }

    void integer(std::int64_t v) {
        char tmp[24];
        auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        buf_.append(tmp, r.ptr);
    }

    std::size_t size() const { return buf_.size(); }

    void end_line() {
        buf_.append("\r\n");
        if (buf_.size() >= FLUSH_AT) flush();
    }

    void flush() {
        file_.write(buf_);
        buf_.clear();
    }

private:
    AtomicFile& file_;
    std::string buf_;
};

void write_cell(CsvOut& out, const Column& c, std::size_t row) {
    switch (c.kind()) {
    case Kind::Integer: out.integer(c.int_values()[row]); break;
    case Kind::Float: {
        double v = c.float_values()[row];
        if (!std::isnan(v)) out.raw(float_text(v));
        break;
    }
    case Kind::Bool: out.raw(c.bool_values()[row] ? "True" : "False"); break;
    case Kind::DateTime: {
        DateTimeUs v = c.int_values()[row];
        if (v != MISSING_DATETIME) out.raw(datetime_text(v));
        break;
    }
    // Every cell of a text column holds its text form, whatever its kind.
    case Kind::Text:
        if (c.cell_kind(row) != CellKind::Missing) out.field(c.text_at(row));
        break;
    }
}

} // namespace

void write_csv(const Dataset& data, AtomicFile& file) {
    CsvOut out(file);
    out.raw(UTF8_BOM);
    const std::size_t cols = data.column_count();
    // With one column a missing value would make an empty line, which readers
    // skip as blank: an empty quoted field keeps the row.
    auto end_line = [&](std::size_t line_start) {
        if (cols == 1 && out.size() == line_start) out.raw("\"\"");
        out.end_line();
    };
    std::size_t line_start = out.size();
    for (std::size_t c = 0; c < cols; ++c) {
        if (c) out.raw(';');
        out.field(data.column(c).name());
    }
    end_line(line_start);
    for (std::size_t r = 0, rows = data.row_count(); r < rows; ++r) {
        line_start = out.size();
        for (std::size_t c = 0; c < cols; ++c) {
            if (c) out.raw(';');
            write_cell(out, data.column(c), r);
        }
        end_line(line_start);
    }
    out.flush();
}

} // namespace veltaro
