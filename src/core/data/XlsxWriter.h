#pragma once
// The workbook export form: one sheet whose first row holds the column names,
// then one row per Dataset row. Cells keep their kinds: numbers as numbers,
// true/false as booleans, date-times as date cells with a date-time format,
// text as (inline) text, missing values as empty cells.
//
// Values a sheet cannot hold exactly are written as their text form instead of
// being altered silently: integers beyond 2^53 (a sheet number is a double),
// infinities, and date-times before 1900-03-01 (Excel's day count is wrong
// before that day). The workbook library writes numbers with 16 significant
// digits, so a float that needs 17 (0.1 + 0.2) comes back rounded in its last
// digit; the CSV form keeps every digit.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/data/Dataset.h"

namespace veltaro {

// Rows below the header that one sheet holds.
inline constexpr std::size_t XLSX_MAX_DATA_ROWS = 1'048'575;
inline constexpr std::size_t XLSX_MAX_COLUMNS = 16'384;

// A sheet name Excel accepts: the characters []:*?/\ and control characters
// become "_", invalid UTF-8 becomes U+FFFD, apostrophes at either end go, the
// name is cut to 31 characters, an empty result becomes "Sheet1" and Excel's
// reserved name "History" becomes "History_".
std::string excel_sheet_name(std::string_view wanted);

// Writes the workbook to `path` (which the caller has checked against the
// limits above). Throws std::runtime_error with the library's reason on failure.
void write_xlsx(const Dataset& data, const std::string& path, std::string_view sheet_name);

} // namespace veltaro
