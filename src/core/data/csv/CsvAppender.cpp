#include "core/data/csv/CsvAppender.h"

#include <cassert>
#include <cmath>

#include "core/data/ImportSettings.h"
#include "core/data/TypeNormalization.h"
#include "core/data/csv/CsvColumnKinds.h"
#include "core/data/csv/CsvTokenizer.h"
#include "core/data/csv/FieldNumbers.h"
#include "core/data/csv/TextDecoding.h"

namespace veltaro {

namespace {

// The text of the file's first records read to learn how the columns read.
constexpr std::size_t HEAD_TEXT_BYTES = std::size_t(256) << 10;

bool is_number(const std::optional<ParsedNumber>& p) { return p && !std::isnan(p->value); }

// Every record's fields, the header's among them when there is one.
struct RecordSink {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> open;
    void field(std::string_view text) { open.emplace_back(text); }
    void end_record() { records.push_back(std::move(open)); open.clear(); }
};

// A field's value under one reading, as the reader would keep it: NaN for an
// empty field or one the reading does not turn into a number.
double value_under(const FieldNumbers& n, bool comma) {
    const auto& p = comma ? n.comma : n.direct;
    return p ? p->value : std::nan("");
}

bool same_value(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

} // namespace

CsvAppender::CsvAppender(std::string path, const Dataset& data, const FileMeta& meta, const FileIdentity& identity)
    : file_(std::move(path), identity) {
    const ImportSettings read = read_settings_of(meta);
    encoding_ = read.encoding.value();
    separator_ = read.separator.value();
    decimal_ = read.decimal.value();
    left_out_ = {read.header_row.value() - 1, read.skip_rows.value()};
    names_ = data.names();
    try {
        learn_readings(data);
    } catch (const std::exception&) {
        // A head that no longer reads: every append makes the file read whole.
        for (Follow& f : columns_) f.reading = Reading::Unknown;
    }
}

// The first records tell each column's reading: the one that gives back the
// values read for them. Where both do (whole numbers only), an appended field
// is taken only when both readings agree on it.
void CsvAppender::learn_readings(const Dataset& data) {
    columns_.assign(data.column_count(), Follow{});
    for (std::size_t j = 0; j < data.column_count(); ++j) {
        const Column& c = data.column(j);
        columns_[j].kind = c.kind();
        columns_[j].rows = c.size();
        if (c.is_numeric() && !c.is_datetime())
            for (std::size_t i = 0; i < c.size(); ++i) columns_[j].valid += !std::isnan(c.number_at(i));
    }
    DecodedFileReader reader(file_.path(), encoding_, DecodedFileReader::DEFAULT_PIECE_BYTES, left_out_);
    std::string text;
    while (text.size() < HEAD_TEXT_BYTES) {
        std::string_view piece = reader.next();
        if (piece.empty()) break;
        text.append(piece);
    }
    RecordSink sink;
    CsvTokenizer<RecordSink> tokenizer(separator_, sink);
    tokenizer.feed(text.substr(0, std::min(text.size(), HEAD_TEXT_BYTES)));
    if (sink.records.empty()) return;  // every column stays Unknown
    std::vector<std::vector<std::string>>& records = sink.records;
    const std::size_t head_rows = std::min(records.size() - 1, data.row_count());
    std::string scratch;
    for (std::size_t j = 0; j < data.column_count(); ++j) {
        const Column& c = data.column(j);
        Follow& f = columns_[j];
        switch (c.kind()) {
        case Kind::Bool: f.reading = Reading::Bool; continue;
        case Kind::Text: f.reading = Reading::Text; continue;
        case Kind::DateTime: f.reading = Reading::Unknown; continue;
        case Kind::Integer:
        case Kind::Float: break;
        }
        bool direct = decimal_ != DecimalMark::Comma;
        bool comma = decimal_ != DecimalMark::Point;
        bool any_value = false;
        for (std::size_t i = 0; i < head_rows; ++i) {
            const std::vector<std::string>& record = records[i + 1];
            const std::string_view field = j < record.size() ? std::string_view(record[j]) : std::string_view();
            const double value = c.number_at(i);
            if (field.empty()) {
                direct = direct && std::isnan(value);
                comma = comma && std::isnan(value);
                continue;
            }
            any_value = true;
            const FieldNumbers n = field_numbers(field, scratch);
            direct = direct && same_value(value_under(n, false), value);
            comma = comma && same_value(value_under(n, true), value);
        }
        if (!any_value) f.reading = f.valid == 0 ? Reading::Missing : Reading::Unknown;
        else if (direct && comma) f.reading = Reading::Either;
        else if (direct) f.reading = Reading::Direct;
        else if (comma) f.reading = Reading::Comma;
        else f.reading = Reading::Unknown;
    }
}

AppendOutcome CsvAppender::poll() {
    AppendOutcome out;
    GrowingFile::Growth growth = file_.grown();
    out.read_whole = growth.read_whole;
    if (out.read_whole != FullReadReason::None || growth.lines.empty()) return out;
    std::string text = growth.lines;
    const std::string_view encoding = encoding_ == TextEncoding::Utf8Sig ? "utf-8" : encoding_name(encoding_);
    if (!decode_to_utf8(text, encoding)) {
        out.read_whole = FullReadReason::Unreadable;
        return out;
    }
    RecordSink sink;
    CsvTokenizer<RecordSink> tokenizer(separator_, sink);
    try {
        tokenizer.feed(text);
    } catch (const CsvSyntaxError&) {
        out.read_whole = FullReadReason::Unreadable;
        return out;
    }
    // A line end inside a quoted field: the record goes on in bytes not written yet.
    if (!tokenizer.at_record_start_before('\0')) return out;
    if (!sink.records.empty()) {
        std::optional<Dataset> rows = rows_of(sink.records);
        if (!rows) {
            out.read_whole = FullReadReason::KindChange;
            return out;
        }
        count_rows(*rows);
        out.rows = std::move(rows);
    }
    file_.take(growth.lines, growth.now);
    return out;
}

// Each appended field read as its column reads it, or none when one of them
// could read otherwise in the whole file: a whole read decides a column's
// kind and reading from all its values, so only fields that cannot move that
// decision are taken here.
std::optional<Dataset> CsvAppender::rows_of(const std::vector<std::vector<std::string>>& records) const {
    for (const auto& record : records)
        if (record.size() > names_.size()) return std::nullopt;  // a new column
    const std::size_t k = records.size();
    std::vector<Column> columns;
    columns.reserve(names_.size());
    std::string scratch;
    for (std::size_t j = 0; j < names_.size(); ++j) {
        const Follow& f = columns_[j];
        auto field_at = [&](std::size_t i) {
            return j < records[i].size() ? std::string_view(records[i][j]) : std::string_view();
        };
        switch (f.reading) {
        case Reading::Unknown: return std::nullopt;
        case Reading::Missing:
            for (std::size_t i = 0; i < k; ++i)
                if (!field_at(i).empty()) return std::nullopt;
            columns.push_back(Column::floats(names_[j], std::vector<double>(k, std::nan(""))));
            break;
        case Reading::Bool: {
            std::vector<std::uint8_t> values(k);
            for (std::size_t i = 0; i < k; ++i) {
                const std::optional<bool> b = bool_word(field_at(i));
                if (!b) return std::nullopt;  // a missing value or a word: text then
                values[i] = *b ? 1 : 0;
            }
            columns.push_back(Column::bools(names_[j], std::move(values)));
            break;
        }
        case Reading::Text: {
            TextColumnBuilder text;
            for (std::size_t i = 0; i < k; ++i) {
                const std::string_view field = field_at(i);
                if (field.empty()) { text.add_missing(); continue; }
                // A number raises a reading's share: the whole column might become numeric.
                const FieldNumbers n = field_numbers(field, scratch);
                if (is_number(n.direct) || is_number(n.comma)) return std::nullopt;
                text.add_text(field);
            }
            columns.push_back(text.finish(names_[j]));
            break;
        }
        case Reading::Direct:
        case Reading::Comma:
        case Reading::Either: {
            const bool whole_column = f.kind == Kind::Integer;
            std::vector<std::int64_t> ints;
            std::vector<double> values;
            std::size_t valid = 0;
            for (std::size_t i = 0; i < k; ++i) {
                const std::string_view field = field_at(i);
                std::optional<ParsedNumber> p;
                bool word = false;
                if (!field.empty()) {
                    const FieldNumbers n = field_numbers(field, scratch);
                    if (f.reading == Reading::Either) {
                        const bool agree = n.direct && n.comma && same_value(n.direct->value, n.comma->value) &&
                                           n.direct->whole == n.comma->whole;
                        if (!agree) return std::nullopt;
                        p = n.direct;
                    } else {
                        p = f.reading == Reading::Comma ? n.comma : n.direct;
                    }
                    // A field no number as written moves the direct reading's decision.
                    word = !p;
                    if (word && f.reading != Reading::Comma) return std::nullopt;
                }
                if (is_number(p)) {
                    ++valid;
                    if (whole_column && !p->whole) return std::nullopt;  // integers become floats
                    if (whole_column) ints.push_back(p->integer);
                    else values.push_back(p->value);
                    continue;
                }
                if (whole_column) return std::nullopt;  // an integer column has no missing value
                values.push_back(std::nan(""));
            }
            // Numbers with gaps stay numbers as written whatever their share;
            // a column that became numbers by its share must keep reaching it.
            const bool gaps = valid < k;
            if (gaps) {
                const bool kept_share = reaches_normalize_share(f.valid + valid, f.rows + k);
                const bool below_before = !reaches_normalize_share(f.valid, f.rows);
                const bool as_written = f.reading != Reading::Comma && below_before;
                if (!kept_share && !as_written) return std::nullopt;
            }
            columns.push_back(whole_column ? Column::integers(names_[j], std::move(ints))
                                           : Column::floats(names_[j], std::move(values)));
            break;
        }
        }
    }
    return Dataset(std::move(columns));
}

void CsvAppender::count_rows(const Dataset& rows) {
    for (std::size_t j = 0; j < columns_.size(); ++j) {
        const Column& c = rows.column(j);
        columns_[j].rows += c.size();
        if (c.is_numeric())
            for (std::size_t i = 0; i < c.size(); ++i) columns_[j].valid += !std::isnan(c.number_at(i));
    }
}

} // namespace veltaro
