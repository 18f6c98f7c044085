#include "core/data/CSVLoader.h"

#include <new>
#include <stdexcept>

#include "core/Error.h"
#include "core/data/TypeNormalization.h"
#include "core/data/TableLimits.h"
#include "core/data/csv/CsvTableReader.h"
#include "core/data/csv/CsvTableSink.h"

namespace veltaro {

Dataset CSVLoader::_normalize_types(const Dataset& d) { return normalize_types(d); }

// Tries each encoding in turn; any failure of an attempt (the file cannot be
// opened or read, a byte the encoding cannot decode, an unclosed quote, no
// content at all) moves on to the next. The message of the last failure ends
// the user's message. The typed reader normalizes column by column as it
// builds them, so the Dataset it returns needs no further pass.
LoadedFile CSVLoader::load_csv(const std::string& path, const Translator& t, const LoadControl& control) {
    std::string last_failure;
    for (std::string_view name : ENCODINGS) {
        try {
            CsvTable table = read_csv_table(path, *encoding_from_name(name), CsvTyping::Direct, control);
            FileMeta meta{{"format", std::string("CSV")},
                          {"encoding", std::string(name)},
                          {"separator", std::string(1, table.separator)},
                          {"sheet_name", std::string("-")}};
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
                                                                {"limit", std::to_string(MAX_TABLE_CELLS)}}));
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
