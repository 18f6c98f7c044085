#pragma once
// parse_datetime's answer in one look at the bytes for the layouts that fill
// measurement files: "DD.MM.YYYY", "YYYY-MM-DD" (or with "/"), each alone or
// followed by " HH:MM" or " HH:MM:SS" ("T" too after an ISO date). Every other
// text goes to parse_datetime. The results are the same either way; columns of
// a million date texts are read this way.
#include <optional>
#include <string_view>

#include "core/data/Values.h"

namespace veltaro {

std::optional<DateTimeUs> fast_parse_datetime(std::string_view text);

} // namespace veltaro
