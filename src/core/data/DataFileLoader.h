#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/ColumnChoice.h"
#include "core/data/FileMeta.h"
#include "core/data/ImportSettings.h"
#include "core/data/LoadControl.h"
#include "core/i18n/Translator.h"

namespace veltaro {

// Chooses the reader by the file name's suffix alone; it never opens the file.
// Failures throw VeltaroError with the user's message; running out of memory
// throws std::bad_alloc, which the caller reports as such.
class DataFileLoader {
public:
    // The reader a file goes to, by its name.
    enum class FileKind { Csv, Workbook, Log, Unsupported };
    static FileKind kind_of(const std::string& path);

    // Reads the file with the reader its suffix names. Throws VeltaroError with
    // the user's message when it cannot be read, LoadCancelled when `control`'s
    // flag was set during the read (see LoadControl for progress reports).
    // `settings` holds what the user chose about reading the file (see
    // CSVLoader and ExcelLoader); the defaults read it as detected. A sheet
    // chosen for a file that is no workbook fails with
    // err_sheet_without_workbook, any other option chosen for a file whose
    // reader has no use for it with err_setting_not_for_file naming it: a
    // workbook takes a sheet and a header row, a log file none.
    // A file that changed while it was read (its size, modification time,
    // device or inode differ after the read, or it is gone) fails with
    // err_file_changed and returns nothing of what was read.
    // `chosen` may leave columns out of the Dataset: a CSV file's reader builds
    // only the ones it chooses (see read_csv_table), the other readers build
    // every column whatever it says.
    static LoadedFile load_file(const std::string& path, const Translator& t, const LoadControl& control = {},
                                const ImportSettings& settings = {}, const ColumnChoice& chosen = {});
    // The sheet names of a workbook in workbook order, read cheaply (no sheet,
    // no shared strings), for offering the choice of `sheet`; empty for a CSV
    // or log file. Throws VeltaroError as load_file does for a workbook that
    // cannot be opened.
    static std::vector<std::string> sheet_names(const std::string& path, const Translator& t);
    // The lower-cased suffix with its point, or "" when the name has none.
    static std::string suffix_of(const std::string& path);
    // The suffix without its point, upper-cased ("XLSX"), or "" when the name
    // has none: the format label of a workbook and of a history reload. The name
    // decides alone, so a workbook saved as "really.xls" is "XLS" whatever it holds.
    static std::string suffix_label(const std::string& path);
};

} // namespace veltaro
