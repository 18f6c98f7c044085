#include "core/data/XlsxWriter.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <locale.h>
#include <memory>
#include <stdexcept>
#include <vector>

#include <xlsxwriter.h>
#include <zip.h>

#include "core/data/TextCase.h"
#include "core/data/TextEncoding.h"

namespace veltaro {

namespace {

// Excel's day count starts at 1899-12-30 (day 0); 1970-01-01 is day 25569.
constexpr double EXCEL_DAY_OF_1970 = 25569.0;
// Excel counts a 29 February 1900 that never was, so day numbers before
// 1 March 1900 mean a day other than the one written.
const DateTimeUs FIRST_EXACT_EXCEL_DATETIME = *make_datetime(1900, 3, 1);
// A sheet number is a double: beyond 2^53 not every integer has one.
constexpr std::int64_t LARGEST_EXACT_INTEGER = std::int64_t(1) << 53;

// The byte length of the UTF-8 character at s[i], or 0 when it is not a
// well-formed one. NUL counts as invalid: the library takes C strings and would
// cut the text there.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
    if (s[i] == '\0') return 0;
    Utf8Character c = utf8_character_at(s, i);
    return c.fault == Utf8Fault::None ? c.length : 0;
}

// The text as valid UTF-8: a workbook is XML, and one stray byte from a badly
// decoded file would make the whole sheet unreadable.
void append_valid_utf8(std::string& out, std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8_sequence(s, i);
        if (n == 0) { out.append("\xEF\xBF\xBD"); ++i; continue; }
        out.append(s.substr(i, n));
        i += n;
    }
}

// snprintf inside the library writes numbers in the thread's locale; a German
// LC_NUMERIC (which a desktop toolkit may set) would give "0,5" and a broken
// sheet. The C locale holds for this thread while the workbook is written.
class ClassicNumbers {
public:
    ClassicNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(0))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~ClassicNumbers() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t c_;
    locale_t previous_ = locale_t(0);
};

// The library prints "[ERROR]" lines of its own to stderr when writing fails
// (a full disk, a file-size limit); the failure reaches the user through the
// return values, in the program's words. While the library works, stderr goes
// to /dev/null. It is the process's stderr: a line another thread writes
// meanwhile is lost too, which only the terminal would have shown.
class LibraryDiagnosticsSilenced {
public:
    LibraryDiagnosticsSilenced() {
        std::fflush(stderr);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
        ::close(null);
    }
    ~LibraryDiagnosticsSilenced() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    LibraryDiagnosticsSilenced(const LibraryDiagnosticsSilenced&) = delete;
    LibraryDiagnosticsSilenced& operator=(const LibraryDiagnosticsSilenced&) = delete;

private:
    int saved_ = -1;
};

// What a failed write leaves in errno, read when the library reports the
// failure; only these codes, which no successful call leaves behind, are
// trusted to name the cause.
bool is_write_failure(int error_number) {
    return error_number == EFBIG || error_number == ENOSPC || error_number == EDQUOT || error_number == EIO;
}

struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};

class SheetWriter {
public:
    SheetWriter(lxw_workbook* wb, lxw_worksheet* ws) : wb_(wb), ws_(ws) {}

    lxw_format* datetime_format(bool with_fraction) {
        lxw_format*& f = with_fraction ? datetime_ms_ : datetime_s_;
        if (!f) {
            f = workbook_add_format(wb_);
            if (!f) throw std::runtime_error(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
            format_set_num_format(f, with_fraction ? "yyyy-mm-dd hh:mm:ss.000" : "yyyy-mm-dd hh:mm:ss");
        }
        return f;
    }

    void check(lxw_error e) const {
        if (e != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(e));
    }
    // Every call that puts a cell into the sheet goes through here.
    void wrote(lxw_error e) {
        check(e);
        row_has_cell_ = true;
    }
    // The sheet holds a row element only for a row with at least one cell.
    void end_row() {
        if (row_has_cell_) ++rows_with_cells_;
        row_has_cell_ = false;
    }
    std::size_t rows_with_cells() const { return rows_with_cells_; }

    void text(lxw_row_t r, lxw_col_t c, std::string_view s) {
        // The library makes an empty text a blank cell, which it leaves out.
        if (s.empty()) return;
        scratch_.clear();
        append_valid_utf8(scratch_, s);
        wrote(worksheet_write_string(ws_, r, c, scratch_.c_str(), nullptr));
    }
    void integer(lxw_row_t r, lxw_col_t c, std::int64_t v) {
        if (v > LARGEST_EXACT_INTEGER || v < -LARGEST_EXACT_INTEGER) text(r, c, std::to_string(v));
        else wrote(worksheet_write_number(ws_, r, c, double(v), nullptr));
    }
    void number(lxw_row_t r, lxw_col_t c, double v) {
        if (std::isnan(v)) return;
        if (std::isinf(v)) text(r, c, float_text(v));
        else wrote(worksheet_write_number(ws_, r, c, v, nullptr));
    }
    void boolean(lxw_row_t r, lxw_col_t c, bool v) { wrote(worksheet_write_boolean(ws_, r, c, v ? 1 : 0, nullptr)); }
    void datetime(lxw_row_t r, lxw_col_t c, DateTimeUs v, lxw_format* format) {
        if (v == MISSING_DATETIME) return;
        if (v < FIRST_EXACT_EXCEL_DATETIME) { text(r, c, datetime_text(v)); return; }
        // Whole days and the day's fraction apart, so the day number loses nothing
        // to the size of the microsecond count.
        std::int64_t days = v / US_PER_DAY, rest = v % US_PER_DAY;
        if (rest < 0) { rest += US_PER_DAY; --days; }
        double serial = EXCEL_DAY_OF_1970 + double(days) + double(rest) / double(US_PER_DAY);
        wrote(worksheet_write_number(ws_, r, c, serial, format));
    }

    // A cell of a text column keeps the kind it has: numbers among words stay numbers.
    void mixed(lxw_row_t r, lxw_col_t c, const Column& col, std::size_t row) {
        Cell cell = col.cell(row);
        switch (cell.kind) {
        case CellKind::Missing: break;
        case CellKind::Integer: integer(r, c, cell.integer); break;
        case CellKind::Float: number(r, c, cell.number); break;
        case CellKind::Bool: boolean(r, c, cell.integer != 0); break;
        case CellKind::DateTime: datetime(r, c, cell.integer, datetime_format(cell.integer % US_PER_SECOND != 0)); break;
        case CellKind::TimeOfDay:
        case CellKind::Text: text(r, c, cell.text); break;
        }
    }

private:
    lxw_workbook* wb_;
    lxw_worksheet* ws_;
    lxw_format* datetime_s_ = nullptr;
    lxw_format* datetime_ms_ = nullptr;
    std::string scratch_;
    bool row_has_cell_ = false;
    std::size_t rows_with_cells_ = 0;
};

constexpr const char* INCOMPLETE_SHEET = "the workbook came out incomplete (a temporary file could not be written)";

// The sheet as written, read back out of the workbook.
struct WrittenSheet {
    bool whole = false;
    std::uint64_t bytes = 0;  // of the sheet's XML, uncompressed
};

// The library stages the sheet in temporary files and does not notice when
// writing them fails (a full disk, a file-size limit): the workbook would look
// fine and hold a cut sheet. Reading the sheet back proves it whole: it must
// hold one row element per row with cells and end as a sheet ends.
WrittenSheet read_back_sheet(const std::string& path, std::size_t expected_rows) {
    WrittenSheet out;
    int error = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> archive(zip_open(path.c_str(), ZIP_RDONLY, &error), zip_close);
    if (!archive) return out;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> sheet(zip_fopen(archive.get(), "xl/worksheets/sheet1.xml", 0),
                                                            zip_fclose);
    if (!sheet) return out;
    constexpr std::string_view ROW = "<row r=\"";
    constexpr std::string_view END = "</worksheet>";
    std::string tail; // the last bytes read, for the end tag
    // The window starts with the last bytes of the previous chunk, too few to
    // hold a whole row tag, so a tag split between chunks is counted once.
    std::string window;
    std::vector<char> chunk(1 << 20);
    std::size_t rows = 0;
    for (;;) {
        zip_int64_t n = zip_fread(sheet.get(), chunk.data(), chunk.size());
        if (n < 0) return out;
        if (n == 0) break;
        out.bytes += std::uint64_t(n);
        window.append(chunk.data(), std::size_t(n));
        for (std::size_t at = window.find(ROW); at != std::string::npos; at = window.find(ROW, at + ROW.size())) ++rows;
        std::size_t fresh = std::min(std::size_t(n), END.size() + 2);
        tail.append(chunk.data() + (std::size_t(n) - fresh), fresh);
        tail.erase(0, tail.size() - std::min(tail.size(), END.size() + 2));
        window.erase(0, window.size() - std::min(window.size(), ROW.size() - 1));
    }
    std::string_view t = tail;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
    bool ends_as_a_sheet = t.size() >= END.size() && t.substr(t.size() - END.size()) == END;
    out.whole = rows == expected_rows && ends_as_a_sheet;
    return out;
}

// A staged sheet cut at exactly the file-size limit (ulimit -f) was cut by it:
// the library resets errno, so this is the only trace of EFBIG it leaves.
int staging_failure(const WrittenSheet& sheet) {
    struct rlimit limit {};
    const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    return limited && sheet.bytes >= limit.rlim_cur ? EFBIG : 0;
}

bool has_fraction(const Column& c) {
    for (DateTimeUs v : c.int_values())
        if (v != MISSING_DATETIME && v % US_PER_SECOND != 0) return true;
    return false;
}

} // namespace

std::string excel_sheet_name(std::string_view wanted) {
    std::string clean;
    append_valid_utf8(clean, wanted);
    for (char& ch : clean) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F || std::string_view("[]:*?/\\").find(ch) != std::string_view::npos) ch = '_';
    }
    std::string_view s = clean;
    while (!s.empty() && s.front() == '\'') s.remove_prefix(1);
    while (!s.empty() && s.back() == '\'') s.remove_suffix(1);
    // Excel counts characters, not bytes.
    std::size_t end = 0;
    for (int chars = 0; end < s.size() && chars < 31; ++chars) end += utf8_sequence(s, end);
    std::string name(s.substr(0, end));
    while (!name.empty() && name.back() == '\'') name.pop_back();
    if (name.empty()) return "Sheet1";
    if (ascii_lower(name) == "history") return name + "_";
    return name;
}

void write_xlsx(const Dataset& data, const std::string& path, std::string_view sheet_name) {
    ClassicNumbers classic_numbers;
    LibraryDiagnosticsSilenced quiet;
    errno = 0;
    // A failure whose cause the system named is reported in those words: a
    // full disk and a file-size limit read as they do for the CSV form.
    auto failed = [](int cause, const std::string& library_reason) {
        if (is_write_failure(cause))
            return std::runtime_error(std::string("the workbook could not be written: ") + std::strerror(cause));
        return std::runtime_error(library_reason);
    };
    const std::size_t rows = data.row_count(), cols = data.column_count();
    lxw_workbook_options options{};
    // Rows go to the file as they are written: memory stays flat for a million rows.
    options.constant_memory = LXW_TRUE;
    // The sheet's XML passes 4 GiB only for huge tables; ZIP64 is needed then.
    options.use_zip64 = rows * cols > 50'000'000 ? LXW_TRUE : LXW_FALSE;
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(path.c_str(), &options));
    if (!wb) throw std::runtime_error(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
    std::string name = excel_sheet_name(sheet_name);
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), name.c_str());
    if (!ws) throw std::runtime_error(lxw_strerror(LXW_ERROR_PARAMETER_VALIDATION));
    SheetWriter out(wb.get(), ws);

    std::vector<lxw_format*> formats(cols, nullptr);
    for (std::size_t c = 0; c < cols; ++c) {
        const Column& col = data.column(c);
        if (!col.is_datetime()) continue;
        bool fraction = has_fraction(col);
        formats[c] = out.datetime_format(fraction);
        // Wide enough that Excel shows the date-time rather than "#####".
        out.check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), fraction ? 23 : 19, nullptr));
    }
    for (std::size_t c = 0; c < cols; ++c) out.text(0, lxw_col_t(c), data.column(c).name());
    out.end_row();
    for (std::size_t r = 0; r < rows; ++r) {
        const auto sheet_row = lxw_row_t(r + 1);
        for (std::size_t c = 0; c < cols; ++c) {
            const Column& col = data.column(c);
            const auto sheet_col = lxw_col_t(c);
            switch (col.kind()) {
            case Kind::Integer: out.integer(sheet_row, sheet_col, col.int_values()[r]); break;
            case Kind::Float: out.number(sheet_row, sheet_col, col.float_values()[r]); break;
            case Kind::Bool: out.boolean(sheet_row, sheet_col, col.bool_values()[r] != 0); break;
            case Kind::DateTime: out.datetime(sheet_row, sheet_col, col.int_values()[r], formats[c]); break;
            case Kind::Text: out.mixed(sheet_row, sheet_col, col, r); break;
            }
        }
        out.end_row();
    }
    // workbook_close frees the workbook whatever its outcome.
    lxw_error closed = workbook_close(wb.release());
    if (closed != LXW_NO_ERROR) throw failed(errno, lxw_strerror(closed));
    WrittenSheet written = read_back_sheet(path, out.rows_with_cells());
    if (!written.whole) throw failed(staging_failure(written), INCOMPLETE_SHEET);
}

} // namespace veltaro
