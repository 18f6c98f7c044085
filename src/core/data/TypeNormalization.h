#pragma once
#include "core/data/Dataset.h"
#include "core/data/DecimalMark.h"
#include "core/data/LoadControl.h"

namespace veltaro {

// Turns text columns that hold numbers into numeric columns, reading "." or ","
// as the decimal separator, whichever reading converts more cells (at least 80 %
// of all rows, ties to the direct reading). Other columns pass through untouched.
// Reports progress column by column through `control` and throws LoadCancelled
// between columns when its flag is set. A chosen `decimal` mark leaves the
// other reading out: only its own can convert a column.
Dataset normalize_types(const Dataset& input, const LoadControl& control = {},
                        DecimalMark decimal = DecimalMark::Either);

// The normalization of one text column; nullopt when it stays text.
std::optional<Column> normalized_column(const Column& text_column, DecimalMark decimal = DecimalMark::Either);

// The comma reading of one trimmed text: every "." dropped, then every "," read
// as ".". A date such as 05.01.2024 is not a number in it (it would become
// 5012024). `scratch` is working space the caller keeps between calls.
std::optional<ParsedNumber> comma_reading(std::string_view trimmed_text, std::string& scratch);

// Which reading replaces a text column, given how many of its `rows` cells each
// reading turned into a number (NaN not counted).
enum class NormalizedReading { None, Direct, Comma };
NormalizedReading normalized_reading(std::size_t valid_direct, std::size_t valid_comma, std::size_t rows);
// Whether `valid` numbers among `rows` reach the share at which a column converts.
bool reaches_normalize_share(std::size_t valid, std::size_t rows);

} // namespace veltaro
