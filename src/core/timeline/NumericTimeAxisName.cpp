/*
 * Tests a trimmed, lower-cased label against fixed names, then against prefixes and suffixes.
 */
#include "core/timeline/NumericTimeAxisName.h"

#include <array>
#include <string>

#include "core/data/Values.h"

namespace veltaro {

bool is_numeric_time_axis_name(std::string_view label) {
    std::string name(trim(label));
    if (name.empty()) return false;
    // Lowers ASCII letters only; other bytes, such as those of umlauts, stay as they are.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    static constexpr std::array<std::string_view, 7> exact = {
        "time_s", "zeit_s", "time_ms", "zeit_ms", "elapsed_s", "elapsed_ms", "time_rel_s"};
    for (auto e : exact)
        if (name == e) return true;
    std::string_view n = name;
    // "Run_S" becomes "run_s" and passes by its suffix.
    return n.starts_with("time_") || n.starts_with("elapsed_") || n.ends_with("_s") || n.ends_with("_ms");
}

} // namespace veltaro
