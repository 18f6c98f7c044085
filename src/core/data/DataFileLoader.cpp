#include "core/data/DataFileLoader.h"

#include <algorithm>

#include "core/Error.h"
#include "core/data/CSVLoader.h"
#include "core/data/ExcelLoader.h"
#include "core/data/LogTextLoader.h"
#include "core/data/TextCase.h"

namespace veltaro {

namespace {
const char* const SUPPORTED_EXCEL_SUFFIXES[] = {".xls", ".xlsm", ".xlsx", ".xltm", ".xltx"};
const char* const SUPPORTED_LOG_SUFFIXES[] = {".log", ".txt"};

} // namespace

std::string DataFileLoader::suffix_of(const std::string& path) {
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

LoadedFile DataFileLoader::load_file(const std::string& path, const Translator& t, const LoadControl& control) {
    std::string suffix = suffix_of(path);
    if (suffix == ".csv") return CSVLoader::load_csv(path, t, control);
    for (auto s : SUPPORTED_EXCEL_SUFFIXES)
        if (suffix == s) return ExcelLoader::load_excel(path, t, control);
    for (auto s : SUPPORTED_LOG_SUFFIXES)
        if (suffix == s) return LogTextLoader::load_log(path, t, control);
    throw VeltaroError(t.tr("err_unsupported_format"));
}

} // namespace veltaro
