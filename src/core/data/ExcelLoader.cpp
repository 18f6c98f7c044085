#include "core/data/ExcelLoader.h"

#include <algorithm>
#include <new>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/data/TypeNormalization.h"
#include "core/data/workbook/Workbook.h"

namespace veltaro {

LoadedFile ExcelLoader::load_excel(const std::string& path, const Translator& t, const LoadControl& control) {
    return load_excel(path, t, WorkbookLimits{}, control);
}

// Progress: opening the workbook (its shared strings and styles) takes the first
// tenth, each sheet tried an equal part of the next seven, the normalization of
// the winning sheet the rest.
LoadedFile ExcelLoader::load_excel(const std::string& path, const Translator& t, const WorkbookLimits& limits,
                                   const LoadControl& control) {
    auto read_failed = [&](const std::exception& e) { return VeltaroError(t.tr("err_excel_read", {{"exc", e.what()}})); };

    std::unique_ptr<Workbook> opened;
    control.advance(0.0);
    try {
        opened = open_workbook(path, limits);
    } catch (const LoadCancelled&) {
        throw;
    } catch (const NoWorkbookReader&) {
        throw VeltaroError(t.tr("err_excel_reader_required"));
    } catch (const std::bad_alloc&) {
        throw; // the caller says that memory ran out
    } catch (const std::exception& e) {
        throw read_failed(e);
    }
    const Workbook& workbook = *opened;
    const std::vector<std::string>& sheets = workbook.sheet_names();

    control.advance(0.1);
    const double sheet_share = 0.7 / double(std::max<std::size_t>(sheets.size(), 1));

    std::optional<std::string> last_failure;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        Dataset table;
        try {
            SheetGrid grid(limits.max_sheet_cells, control);
            workbook.read_sheet(i, grid);
            // Empty rows are left out by the grid already (rows keep their labels).
            table = grid.table().drop_empty_columns();
            control.advance(0.1 + sheet_share * double(i + 1));
            if (table.column_count() == 0) continue;
            table = normalize_types(table, control.stage(0.8, 1.0));
        } catch (const LoadCancelled&) {
            throw;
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
        meta["format"] = DataFileLoader::suffix_label(path);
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
