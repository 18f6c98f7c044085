/*
 * Reads a whole number from a control's text and limits it to the range of int, with a fallback
 * for unreadable text.
 */
#include "core/table/TableSettings.h"

#include <charconv>
#include <limits>

#include "core/data/Values.h"

namespace veltaro {

int parse_table_count(std::string_view text, int fallback) {
    std::string_view s = trim(text);
    // from_chars accepts a minus sign but no plus sign, so "+5" needs this to give 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check rejects trailing characters such as in "12a". A number too large even for long
    // long sets ec and gives the fallback, not the limit.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return fallback;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace veltaro
