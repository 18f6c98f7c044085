#pragma once
// parse_datetime's answer in one look at the bytes for the layouts that fill
// measurement files: "DD.MM.YYYY", "YYYY-MM-DD" (or with "/"), each alone or
// followed by " HH:MM" or " HH:MM:SS" ("T" too after an ISO date). Every other
// text goes to parse_datetime. The results are the same either way; columns of
// a million date texts are read this way.
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Values.h"

namespace veltaro {

std::optional<DateTimeUs> fast_parse_datetime(std::string_view text);

// What fast_parse_date_and_time() read last: in a file of one row per second
// the date repeats from row to row, and is read once.
struct DateAndTimeMemo {
    std::string_view date;  // a view into the caller's text, which must outlive the memo
    std::optional<DateTimeUs> midnight;
};

// fast_parse_datetime(date + " " + time), the joined text built (in
// `scratch`) only where the parts are not of the fast layouts. `memo` starts
// empty and goes with the texts of one column pair.
std::optional<DateTimeUs> fast_parse_date_and_time(std::string_view date, std::string_view time,
                                                   DateAndTimeMemo& memo, std::string& scratch);

} // namespace veltaro
