#include "core/data/DataFileLoader.h"

#include <algorithm>

#include "core/Error.h"
#include "core/data/CSVLoader.h"
#include "core/data/ExcelLoader.h"
#include "core/data/FileIdentity.h"
#include "core/data/LogTextLoader.h"
#include "core/data/TextCase.h"

namespace veltaro {

namespace {
const char* const SUPPORTED_EXCEL_SUFFIXES[] = {".xls", ".xlsm", ".xlsx", ".xltm", ".xltx"};
const char* const SUPPORTED_LOG_SUFFIXES[] = {".log", ".txt"};

// Compares whole strings, so the suffix must arrive lower-cased and with its point, as suffix_of()
// returns it.
template <std::size_t N>
bool is_one_of(const std::string& suffix, const char* const (&suffixes)[N]) {
    return std::find(std::begin(suffixes), std::end(suffixes), suffix) != std::end(suffixes);
}

// Refuses the options the user chose that the file's reader would not use: a
// setting silently ignored would look as if it had been applied.
void refuse_unused_settings(const ImportSettings& s, bool workbook, const Translator& t) {
    auto refuse_if = [&t](bool chosen, std::string_view setting_key) {
        if (chosen) throw VeltaroError(t.tr("err_setting_not_for_file", {{"setting", t.tr(setting_key)}}));
    };
    refuse_if(s.encoding.by_user(), "setting_encoding");
    refuse_if(s.separator.by_user(), "setting_separator");
    refuse_if(s.decimal.by_user(), "setting_decimal");
    refuse_if(s.skip_rows.by_user(), "setting_skip_rows");
    if (!workbook) refuse_if(s.header_row.by_user(), "setting_header_row");
}

} // namespace

std::string DataFileLoader::suffix_of(const std::string& path) {
    // The folder part is cut off first, so a point in a folder name is not taken for a suffix:
    // "/v1.2/data" has none, while "/v1.2/Data.tar.GZ" gives ".gz".
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    std::size_t dot = name.rfind('.');
    // No point, a leading point only (".profile") or a trailing point: no suffix.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
    return ascii_lower(name.substr(dot));
}

std::string DataFileLoader::suffix_label(const std::string& path) {
    std::string suffix = suffix_of(path);
    return suffix.empty() ? std::string() : ascii_upper(std::string_view(suffix).substr(1));
}

namespace {

LoadedFile load_by_suffix(const std::string& path, const Translator& t, const LoadControl& control,
                          const ImportSettings& settings, const ColumnChoice& chosen) {
    const DataFileLoader::FileKind kind = DataFileLoader::kind_of(path);
    if (kind == DataFileLoader::FileKind::Workbook) {
        refuse_unused_settings(settings, true, t);
        return ExcelLoader::load_excel(path, t, control, settings);
    }
    if (kind == DataFileLoader::FileKind::Unsupported) throw VeltaroError(t.tr("err_unsupported_format"));
    // Only workbooks have sheets: reading the file whole would pass off other rows as the chosen sheet.
    if (settings.sheet.by_user())
        throw VeltaroError(t.tr("err_sheet_without_workbook", {{"sheet", settings.sheet.value()}}));
    if (kind == DataFileLoader::FileKind::Csv) return CSVLoader::load_csv(path, t, control, settings, chosen);
    refuse_unused_settings(settings, false, t);
    return LogTextLoader::load_log(path, t, control);
}

} // namespace

// The file's identity before and after the read: a change in between fails the
// load, whatever the reader made of the bytes it saw. A reader's own failure
// gives way to the change, which is its likely cause (a file cut short inside
// a quoted field, a workbook whose archive is gone half way).
LoadedFile DataFileLoader::load_file(const std::string& path, const Translator& t, const LoadControl& control,
                                     const ImportSettings& settings, const ColumnChoice& chosen) {
    const std::optional<FileIdentity> before = identity_of(path);
    auto changed = [&] { return before && identity_of(path) != before; };
    std::optional<LoadedFile> loaded;
    try {
        loaded.emplace(load_by_suffix(path, t, control, settings, chosen));
    } catch (const VeltaroError&) {
        if (changed()) throw VeltaroError(t.tr("err_file_changed"));
        throw;
    }
    if (changed()) throw VeltaroError(t.tr("err_file_changed"));
    return std::move(*loaded);
}

DataFileLoader::FileKind DataFileLoader::kind_of(const std::string& path) {
    const std::string suffix = suffix_of(path);
    if (is_one_of(suffix, SUPPORTED_EXCEL_SUFFIXES)) return FileKind::Workbook;
    if (suffix == ".csv") return FileKind::Csv;
    if (is_one_of(suffix, SUPPORTED_LOG_SUFFIXES)) return FileKind::Log;
    return FileKind::Unsupported;
}

std::vector<std::string> DataFileLoader::sheet_names(const std::string& path, const Translator& t) {
    if (!is_one_of(suffix_of(path), SUPPORTED_EXCEL_SUFFIXES)) return {};
    return ExcelLoader::sheet_names(path, t);
}

} // namespace veltaro
