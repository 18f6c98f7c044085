#pragma once
// The kind a CSV column takes from its values, before the type normalization:
// numbers, true/false words, or text. Dates and times stay text here.
#include <optional>
#include <string_view>

#include "core/data/Column.h"
#include "core/data/DecimalMark.h"

namespace veltaro {

// "true" / "false" in any letter case, blanks around ignored.
std::optional<bool> bool_word(std::string_view field);

// A column of CSV fields as read (text cells, empty fields missing) turned into
// the column the reader hands to the normalization: numeric when every
// non-missing value is a number (integer when all are whole and none is
// missing, else floating-point), true/false when every value is such a word and
// none is missing, else the text column unchanged. A column without rows stays text.
// With DecimalMark::Comma a number is one under the comma reading (see
// comma_reading), else one as written.
Column csv_typed_column(const Column& fields, DecimalMark decimal = DecimalMark::Either);

} // namespace veltaro
