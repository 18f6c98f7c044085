#pragma once
// Both number readings of one CSV field in a single look at its bytes: the
// direct reading (parse_number) and the comma reading (comma_reading of the
// trimmed text). Fields of the plain shapes that fill measurement files,
// "-12", "12.5", "12,5", are read here without the general parsers; every
// other field goes to them. The results are the same either way.
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Values.h"

namespace veltaro {

struct FieldNumbers {
    std::optional<ParsedNumber> direct;
    std::optional<ParsedNumber> comma;
};

FieldNumbers field_numbers(std::string_view field, std::string& scratch);

} // namespace veltaro
