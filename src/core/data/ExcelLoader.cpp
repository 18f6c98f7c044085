#include "core/data/ExcelLoader.h"

#include <algorithm>
#include <new>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/data/TypeNormalization.h"
#include "core/data/workbook/Workbook.h"

namespace veltaro {

namespace {

// The suffix names the format, unless the content says otherwise: an Office
// Open XML workbook saved under ".xls" is labelled XLSX, not XLS.
std::string format_label(const std::string& path, WorkbookFormat format) {
    std::string suffix = DataFileLoader::suffix_of(path);
    std::string label = suffix.empty() ? std::string() : suffix.substr(1);
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); });
    const bool open_xml_label = label == "XLSX" || label == "XLSM" || label == "XLTX" || label == "XLTM";
    if (format == WorkbookFormat::OfficeOpenXml && !open_xml_label) return "XLSX";
    if (format == WorkbookFormat::LegacyExcel && label != "XLS") return "XLS";
    return label;
}

} // namespace

LoadedFile ExcelLoader::load_excel(const std::string& path, const Translator& t) {
    return load_excel(path, t, WorkbookLimits{});
}

LoadedFile ExcelLoader::load_excel(const std::string& path, const Translator& t, const WorkbookLimits& limits) {
    auto read_failed = [&](const std::exception& e) { return VeltaroError(t.tr("err_excel_read", {{"exc", e.what()}})); };

    OpenedWorkbook opened;
    try {
        opened = open_workbook(path, limits);
    } catch (const NoWorkbookReader&) {
        throw VeltaroError(t.tr("err_excel_reader_required"));
    } catch (const std::bad_alloc&) {
        throw; // the caller says that memory ran out
    } catch (const std::exception& e) {
        throw read_failed(e);
    }
    const Workbook& workbook = *opened.workbook;
    const std::vector<std::string>& sheets = workbook.sheet_names();

    std::optional<std::string> last_failure;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        Dataset table;
        try {
            SheetGrid grid(limits.max_sheet_cells);
            workbook.read_sheet(i, grid);
            // Empty rows are left out by the grid already (rows keep their labels).
            table = grid.table().drop_empty_columns();
            if (table.column_count() == 0) continue;
            table = normalize_types(table);
        } catch (const WorkbookLimitError& e) {
            // A workbook that breaks a limit is given up as a whole.
            throw VeltaroError(t.tr("err_excel_read", {{"exc", "'" + sheets[i] + "': " + e.what()}}));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            last_failure = "'" + sheets[i] + "': " + e.what();
            continue;
        }
        FileMeta meta;
        meta["format"] = format_label(path, opened.format);
        meta["encoding"] = std::string("-");
        meta["separator"] = std::string("-");
        meta["sheet_name"] = sheets[i];
        meta["workbook_sheets"] = sheets;
        return {std::move(table), std::move(meta)};
    }
    if (last_failure) throw VeltaroError(t.tr("err_excel_no_usable_table", {{"error", *last_failure}}));
    throw VeltaroError(t.tr("err_excel_no_sheet"));
}

} // namespace veltaro
