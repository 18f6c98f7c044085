#pragma once
// The export files: every export (the visible chart data, the current table,
// veltaro-cli convert) writes a Dataset through write_table, so all of them
// share one file form. All columns are written in order, with a header, and no
// row-label column.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/data/Dataset.h"
#include "core/i18n/Translator.h"

namespace veltaro {

enum class ExportForm { Csv, Xlsx };

// ".xlsx" in any case gives a workbook; every other name, with or without a
// suffix, a CSV file.
ExportForm export_form_for(const std::string& path);

// Writes the Dataset to `path` in the form its name asks for. The file is
// written beside the target under a temporary name and renamed into place
// once complete, so a failure never leaves a half-written file under `path`
// and never harms a file that was there. `sheet_name` names the workbook's
// sheet (made fit for Excel by excel_sheet_name); CSV ignores it.
// Throws VeltaroError with the complete user text (msg_export_failed), to be
// shown as it stands.
void write_table(const Dataset& data, const std::string& path, const Translator& t, std::string_view sheet_name);

} // namespace veltaro
