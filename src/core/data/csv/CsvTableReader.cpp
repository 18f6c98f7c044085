#include "core/data/csv/CsvTableReader.h"

#include <algorithm>

#include "core/data/TypeNormalization.h"
#include "core/data/csv/CsvColumnBuilder.h"
#include "core/data/csv/CsvColumnKinds.h"
#include "core/data/csv/CsvTokenizer.h"
#include "core/data/csv/SeparatorSniffer.h"

namespace veltaro {

namespace {

// The separator of the text at the start of a file; `piece` is the first piece
// the reader handed out.
char separator_of_first_piece(std::string_view piece, const DecodedFileReader& reader) {
    std::string_view sample = first_characters(piece, SEPARATOR_SAMPLE_CHARS);
    bool may_be_cut = sample.size() < piece.size() || !reader.at_end();
    return sniff_separator(sample, SEPARATOR_CANDIDATES, may_be_cut).value_or(SEPARATOR_FALLBACK);
}

// Records to expect, from the line breaks in the first piece; reserving that
// much spares the column vectors their regrowth copies. Memory reserved but
// never written costs nothing.
std::size_t expected_records(std::string_view first_piece, std::uint64_t file_size) {
    std::size_t lines = std::size_t(std::count(first_piece.begin(), first_piece.end(), '\n')) + 1;
    if (first_piece.empty() || file_size <= first_piece.size()) return lines;
    double per_byte = double(lines) / double(first_piece.size());
    return std::size_t(per_byte * double(file_size) * 1.05) + 16;
}

// A record of more fields than this is no table a person reads: a line of a
// million separators would otherwise take gigabytes of column builders.
constexpr std::size_t MAX_CSV_COLUMNS = 100'000;

[[noreturn]] void too_many_columns() {
    throw CsvSyntaxError("Too many columns: a record holds more than " + std::to_string(MAX_CSV_COLUMNS) + " fields");
}

// Receives the tokenizer's fields: the first record names the columns, every
// later one adds a row. A record longer than the header adds columns (missing
// in the rows before); a shorter one leaves the rest of its row missing.
class TableSink {
public:
    // `roles` gives the role of each column by position; columns beyond it take `other`.
    TableSink(std::vector<CsvColumnBuilder::Role> roles, CsvColumnBuilder::Role other, std::size_t expected_rows)
        : roles_(std::move(roles)), other_(other), expected_rows_(expected_rows) {}

    void field(std::string_view text) {
        if (!header_done_) {
            if (header_.size() == MAX_CSV_COLUMNS) too_many_columns();
            header_.emplace_back(text);
            return;
        }
        if (column_ == columns_.size()) add_column(rows_);
        columns_[column_++].add(text);
    }

    void end_record() {
        if (!header_done_) {
            header_done_ = true;
            for (std::size_t i = 0; i < header_.size(); ++i) add_column(0);
            return;
        }
        while (column_ < columns_.size()) columns_[column_++].add_missing();
        column_ = 0;
        ++rows_;
    }

    bool has_header() const { return header_done_; }
    std::size_t rows() const { return rows_; }
    std::vector<std::string> names() const {
        std::vector<std::string> raw = header_;
        raw.resize(columns_.size());  // columns beyond the header have no name yet
        return make_unique_names(raw);
    }
    std::vector<CsvColumnBuilder>& columns() { return columns_; }

private:
    void add_column(std::size_t leading_missing) {
        std::size_t i = columns_.size();
        if (i == MAX_CSV_COLUMNS) too_many_columns();
        columns_.emplace_back(i < roles_.size() ? roles_[i] : other_, leading_missing, expected_rows_);
    }

    std::vector<CsvColumnBuilder::Role> roles_;
    CsvColumnBuilder::Role other_;
    std::size_t expected_rows_;
    std::vector<std::string> header_;
    bool header_done_ = false;
    std::vector<CsvColumnBuilder> columns_;
    std::size_t column_ = 0;
    std::size_t rows_ = 0;
};

struct Pass {
    TableSink sink;
    char separator;
};

// One complete read of the file. With `separator` unset it is detected from the
// first piece.
Pass read_pass(const std::string& path, TextEncoding encoding, std::optional<char> separator,
               std::vector<CsvColumnBuilder::Role> roles, CsvColumnBuilder::Role other,
               std::optional<std::size_t> known_rows, const LoadControl& control) {
    DecodedFileReader reader(path, encoding);
    std::string_view piece = reader.next();
    char sep = separator ? *separator : separator_of_first_piece(piece, reader);
    Pass pass{TableSink(std::move(roles), other, known_rows ? *known_rows : expected_records(piece, reader.file_size())),
              sep};
    CsvTokenizer<TableSink> tokenizer(sep, pass.sink);
    for (; !piece.empty(); piece = reader.next()) {
        tokenizer.feed(piece);
        control.advance(reader.share_read());
    }
    tokenizer.finish();
    if (!pass.sink.has_header()) throw CsvSyntaxError("No columns to parse from file");
    return pass;
}

} // namespace

// Progress: the first read is most of the work; finishing the columns (their
// normalization included) and a second read for misled columns share the rest.
CsvTable read_csv_table(const std::string& path, TextEncoding encoding, CsvTyping typing, const LoadControl& control) {
    using Role = CsvColumnBuilder::Role;
    Role first_role = typing == CsvTyping::Direct ? Role::Typed : Role::TextOnly;
    control.advance(0.0);
    Pass pass = read_pass(path, encoding, std::nullopt, {}, first_role, std::nullopt, control.stage(0.0, 0.8));
    const LoadControl finishing = control.stage(0.8, 0.9);
    const std::size_t rows = pass.sink.rows();
    std::vector<std::string> names = pass.sink.names();
    auto& builders = pass.sink.columns();

    std::vector<std::optional<Column>> columns;
    columns.reserve(builders.size());
    std::vector<Role> again(builders.size(), Role::Skip);
    bool read_again = false;
    for (std::size_t i = 0; i < builders.size(); ++i) {
        columns.push_back(builders[i].finish(names[i], rows));
        if (first_role == Role::TextOnly) columns.back() = csv_typed_column(*columns.back());
        if (!columns.back()) { again[i] = Role::TextOnly; read_again = true; }
        finishing.advance(double(i + 1) / double(builders.size()));
    }
    std::vector<CsvColumnBuilder>().swap(builders);

    // Columns whose first value misled the direct route take the simple one.
    if (read_again) {
        Pass second = read_pass(path, encoding, pass.separator, again, Role::Skip, rows, control.stage(0.9, 1.0));
        auto& text_builders = second.sink.columns();
        if (second.sink.rows() != rows || text_builders.size() != columns.size())
            throw TextReadError("the file changed while it was read: '" + path + "'");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i]) continue;
            Column typed = csv_typed_column(*text_builders[i].finish(names[i], rows));
            auto numeric = normalized_column(typed);
            columns[i] = numeric ? std::move(*numeric) : std::move(typed);
        }
    }

    std::vector<Column> finished;
    finished.reserve(columns.size());
    for (auto& c : columns) finished.push_back(std::move(*c));
    Dataset data(std::move(finished));
    if (typing == CsvTyping::TextThenNormalize) data = normalize_types(data, control.stage(0.9, 1.0));
    control.advance(1.0);
    return CsvTable{std::move(data), pass.separator};
}

char detect_csv_separator(const std::string& path, TextEncoding encoding) {
    // Enough bytes for the sample's characters in any of the encodings.
    DecodedFileReader reader(path, encoding, 4 * SEPARATOR_SAMPLE_CHARS + 4);
    std::string_view piece = reader.next();
    return separator_of_first_piece(piece, reader);
}

} // namespace veltaro
