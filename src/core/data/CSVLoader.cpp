#include "core/data/CSVLoader.h"

#include <cassert>
#include <new>
#include <stdexcept>

#include "core/Error.h"
#include "core/data/TypeNormalization.h"
#include "core/data/csv/CsvTableReader.h"
#include "core/data/csv/CsvTableSink.h"

namespace veltaro {

namespace {

CsvDialect dialect_of(const ImportSettings& s) {
    CsvDialect dialect;
    dialect.separator = s.separator.user_value();
    dialect.decimal = s.decimal.value();
    dialect.left_out = {s.header_row.value() - 1, s.skip_rows.value()};
    return dialect;
}

} // namespace

Dataset CSVLoader::_normalize_types(const Dataset& d) { return normalize_types(d); }

// Tries each encoding in turn; any failure of an attempt (the file cannot be
// opened or read, a byte the encoding cannot decode, an unclosed quote, no
// content at all) moves on to the next. The message of the last failure ends
// the user's message. The typed reader normalizes column by column as it
// builds them, so the Dataset it returns needs no further pass.
LoadedFile CSVLoader::load_csv(const std::string& path, const Translator& t, const LoadControl& control,
                               const ImportSettings& settings, const ColumnChoice& columns) {
    assert(settings.header_row.value() >= 1 && "header rows count from 1");
    const bool separator_is_decimal = settings.separator.by_user() && settings.decimal.by_user() &&
                                      std::string_view(&settings.separator.value(), 1) ==
                                          decimal_text(settings.decimal.value());
    if (separator_is_decimal)
        throw VeltaroError(t.tr("err_separator_is_decimal", {{"mark", std::string(1, settings.separator.value())}}));
    const CsvDialect dialect = dialect_of(settings);
    const std::optional<TextEncoding> chosen = settings.encoding.user_value();
    std::string last_failure;
    for (std::string_view name : ENCODINGS) {
        const TextEncoding encoding = *encoding_from_name(name);
        if (chosen && encoding != *chosen) continue;
        try {
            CsvTable table = read_csv_table(path, encoding, CsvTyping::Direct, control, {}, dialect, columns);
            FileMeta meta{{"format", std::string("CSV")},
                          {"encoding", std::string(name)},
                          {"separator", std::string(1, table.separator)},
                          {"sheet_name", std::string("-")}};
            ImportSettings used = settings;
            used.encoding.detect(encoding);
            used.separator.detect(table.separator);
            record_user_settings(meta, used);
            return LoadedFile{std::move(table.data), std::move(meta)};
        } catch (const std::bad_alloc&) {
            // Another encoding needs the same memory; the caller says it ran out.
            throw;
        } catch (const LoadCancelled&) {
            throw;  // no failure of this encoding: the user stopped the whole load
        } catch (const CsvCellLimitError& e) {
            // Every encoding reads the same records and fields from the file.
            throw VeltaroError(t.tr("err_csv_too_many_cells", {{"rows", std::to_string(e.rows)},
                                                                {"cols", std::to_string(e.columns)},
                                                                {"cells", std::to_string(e.rows * e.columns)},
                                                                {"limit", std::to_string(e.limit)}}));
        } catch (const std::exception& e) {
            last_failure = e.what();
        }
    }
    throw VeltaroError("CSV konnte nicht gelesen werden: " + last_failure);
}

char CSVLoader::detect_separator(const std::string& path, const std::string& encoding) {
    auto e = encoding_from_name(encoding);
    if (!e) throw std::invalid_argument("unknown encoding: " + encoding);
    return detect_csv_separator(path, *e);
}

} // namespace veltaro
