#include "core/data/ExcelLoader.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/data/TypeNormalization.h"
#include "core/data/workbook/Workbook.h"

namespace veltaro {

namespace {

// Runs `open` and turns its failures into the user's messages for a file that
// is no readable workbook. A cancellation passes unchanged.
template <class Open>
auto opened_or_failed(const Translator& t, Open open) -> decltype(open()) {
    try {
        return open();
    } catch (const LoadCancelled&) {
        throw;
    } catch (const NoWorkbookReader&) {
        throw VeltaroError(t.tr("err_excel_reader_required"));
    } catch (const std::bad_alloc&) {
        throw; // the caller says that memory ran out
    } catch (const std::exception& e) {
        throw VeltaroError(t.tr("err_excel_read", {{"exc", e.what()}}));
    }
}

std::string sheet_failure(const std::string& sheet, const std::exception& e) { return "'" + sheet + "': " + e.what(); }

// A sheet read, or why it could not be.
struct SheetAttempt {
    Dataset table;                      // no columns when nothing is left of the sheet
    std::optional<std::string> failure; // "'name': reason" when the sheet could not be read
};

// Sheet `index` as a table by the rules every sheet follows: row `header` (from
// 0) is the header, the rows above it and rows and then columns without any
// value go, and the rest is normalized. `reading` follows the cells, `normalizing` the normalization.
// Throws VeltaroError (err_excel_read) when the sheet breaks a limit, which
// gives up the whole workbook, and LoadCancelled; any other failure is this
// sheet's and comes back as its `failure`.
SheetAttempt read_sheet_table(const Workbook& workbook, std::size_t index, std::uint32_t header, const Translator& t,
                              const WorkbookLimits& limits, const LoadControl& reading, const LoadControl& normalizing) {
    assert(index < workbook.sheet_names().size());
    const std::string& name = workbook.sheet_names()[index];
    Dataset table;
    try {
        SheetGrid grid(limits.max_sheet_cells, reading);
        workbook.read_sheet(index, grid);
        // Empty rows are left out by the grid already (rows keep their labels).
        table = grid.table(header).drop_empty_columns();
        reading.advance(1.0);
        if (table.column_count() > 0) table = normalize_types(table, normalizing);
    } catch (const LoadCancelled&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const WorkbookLimitError& e) {
        throw VeltaroError(t.tr("err_excel_read", {{"exc", sheet_failure(name, e)}}));
    } catch (const std::exception& e) {
        return {Dataset(), sheet_failure(name, e)};
    }
    return {std::move(table), std::nullopt};
}

LoadedFile workbook_file(const std::string& path, const std::vector<std::string>& sheets, std::size_t index,
                         const ImportSettings& settings, Dataset table) {
    FileMeta meta;
    meta["format"] = DataFileLoader::suffix_label(path);
    meta["encoding"] = std::string("-");
    meta["separator"] = std::string("-");
    meta["sheet_name"] = sheets[index];
    meta["workbook_sheets"] = sheets;
    record_user_settings(meta, settings);
    return {std::move(table), std::move(meta)};
}

// The sheet the user chose, by its exact name; an unknown name fails with the
// names there are, listed as the overview lists them.
std::size_t chosen_sheet(const std::vector<std::string>& sheets, const std::string& name, const Translator& t) {
    auto it = std::find(sheets.begin(), sheets.end(), name);
    if (it == sheets.end())
        throw VeltaroError(t.tr("err_excel_unknown_sheet", {{"sheet", name}, {"sheets", meta_text(MetaValue(sheets))}}));
    return std::size_t(it - sheets.begin());
}

} // namespace

LoadedFile ExcelLoader::load_excel(const std::string& path, const Translator& t, const LoadControl& control,
                                   const ImportSettings& settings) {
    return load_excel(path, t, WorkbookLimits{}, control, settings);
}

// Progress: opening the workbook (its shared strings and styles) takes the first
// tenth, the sheets to read an equal part each of the next seven, the
// normalization of the winning sheet the rest.
LoadedFile ExcelLoader::load_excel(const std::string& path, const Translator& t, const WorkbookLimits& limits,
                                   const LoadControl& control, const ImportSettings& settings) {
    assert(settings.header_row.value() >= 1 && "header rows count from 1");
    const std::uint32_t header = settings.header_row.value() - 1;
    const std::optional<std::string> sheet = settings.sheet.user_value();
    control.advance(0.0);
    std::unique_ptr<Workbook> opened = opened_or_failed(t, [&] { return open_workbook(path, limits); });
    const Workbook& workbook = *opened;
    const std::vector<std::string>& sheets = workbook.sheet_names();
    control.advance(0.1);
    const LoadControl normalizing = control.stage(0.8, 1.0);

    if (sheet) {
        const std::size_t index = chosen_sheet(sheets, *sheet, t);
        SheetAttempt read =
            read_sheet_table(workbook, index, header, t, limits, control.stage(0.1, 0.8), normalizing);
        // The same messages as for a workbook of this one sheet.
        if (read.failure) throw VeltaroError(t.tr("err_excel_no_usable_table", {{"error", *read.failure}}));
        if (read.table.column_count() == 0) throw VeltaroError(t.tr("err_excel_no_sheet"));
        return workbook_file(path, sheets, index, settings, std::move(read.table));
    }

    const double sheet_share = 0.7 / double(std::max<std::size_t>(sheets.size(), 1));
    std::optional<std::string> last_failure;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const LoadControl reading = control.stage(0.1 + sheet_share * double(i), 0.1 + sheet_share * double(i + 1));
        SheetAttempt read = read_sheet_table(workbook, i, header, t, limits, reading, normalizing);
        // A later sheet that reads is returned as if nothing had failed.
        if (read.failure) last_failure = read.failure;
        if (read.table.column_count() == 0) continue;
        return workbook_file(path, sheets, i, settings, std::move(read.table));
    }
    if (last_failure) throw VeltaroError(t.tr("err_excel_no_usable_table", {{"error", *last_failure}}));
    throw VeltaroError(t.tr("err_excel_no_sheet"));
}

std::vector<std::string> ExcelLoader::sheet_names(const std::string& path, const Translator& t) {
    return opened_or_failed(t, [&] { return workbook_sheet_names(path, WorkbookLimits{}); });
}

} // namespace veltaro
