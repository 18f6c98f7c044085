/*
 * Derives a chart's titles from names and its axis limits from data extents, in functions that
 * keep no state between calls.
 */
#include "core/chart/ChartFrame.h"

namespace veltaro {

std::string chart_title(std::string_view current_file, const Translator& t) {
    if (current_file.empty()) return t.tr("generic_file_name");
    std::size_t slash = current_file.find_last_of('/');
    return std::string(slash == std::string_view::npos ? current_file : current_file.substr(slash + 1));
}

std::string x_axis_title(std::string_view x_label) {
    if (x_label == "Time_s") return "Zeit (s)";
    if (x_label == "Time_ms") return "Zeit (ms)";
    return std::string(x_label);
}

XLimits padded_value_range(const XLimits& fitted) {
    const double span = fitted.right - fitted.left;
    // Limits 10 to 30 become 9 to 31. A flat curve at 7 gets 6.5 to 7.5, since 5 % of nothing
    // would leave no height.
    const double pad = span > 0 ? span * 0.05 : 0.5;
    return {fitted.left - pad, fitted.right + pad};
}

XLimits home_x_range(const XLimits& full, bool datetime_axis) {
    if (full.left != full.right) return full;
    const double half = datetime_axis ? 1.0 / 24 : 0.5;
    return {full.left - half, full.right + half};
}

} // namespace veltaro
