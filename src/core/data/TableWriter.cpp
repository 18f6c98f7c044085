/*
 * Exports a Dataset in a fixed order: choose the form from the target's name, check the size if it
 * is a workbook, write to a temporary path, then commit.
 */
#include "core/data/TableWriter.h"

#include <stdexcept>

#include "core/Error.h"
#include "core/data/AtomicFile.h"
#include "core/data/CsvWriter.h"
#include "core/data/DataFileLoader.h"
#include "core/data/XlsxWriter.h"

namespace veltaro {

ExportForm export_form_for(const std::string& path) {
    // This comparison is exact, so "A.XLSX" gives a workbook only because suffix_of returns the
    // suffix in lower case.
    return DataFileLoader::suffix_of(path) == ".xlsx" ? ExportForm::Xlsx : ExportForm::Csv;
}

namespace {

// A sheet that cannot hold the table is refused before anything is written:
// a workbook cut at the sheet's last row would look complete and lie.
void check_sheet_limits(const Dataset& data, const Translator& t) {
    // The limit itself is allowed; one row more is refused.
    if (data.row_count() > XLSX_MAX_DATA_ROWS)
        throw std::runtime_error(t.tr("msg_export_too_many_rows", {{"rows", std::to_string(data.row_count())},
                                                                   {"limit", std::to_string(XLSX_MAX_DATA_ROWS)}}));
    if (data.column_count() > XLSX_MAX_COLUMNS)
        throw std::runtime_error(t.tr("msg_export_too_many_columns", {{"cols", std::to_string(data.column_count())},
                                                                      {"limit", std::to_string(XLSX_MAX_COLUMNS)}}));
}

} // namespace

void write_table(const Dataset& data, const std::string& path, const Translator& t, std::string_view sheet_name) {
    try {
        ExportForm form = export_form_for(path);
        if (form == ExportForm::Xlsx) check_sheet_limits(data, t);
        AtomicFile file(path);
        if (form == ExportForm::Xlsx) write_xlsx(data, file.temp_path(), sheet_name);
        else write_csv(data, file);
        // Reached only when the writer returned normally; an exception skips the commit, so the
        // target keeps its old content.
        file.commit();
    } catch (const std::exception& e) {
        // The already translated limit messages from check_sheet_limits also arrive here and
        // become the "error" part of the final text.
        throw VeltaroError(t.tr("msg_export_failed", {{"error", e.what()}}));
    }
}

} // namespace veltaro
