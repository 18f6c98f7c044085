/*
 * Works out selections from column names, since positions shift whenever the list is rebuilt.
 * After a load, the old names and the defaults are merged into one wish list, which
 * carried_selection turns into positions in the new list; selected_names goes the other way.
 */
#include "core/ylist/YSelection.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/data/TextCase.h"

namespace veltaro {

bool is_auxiliary_time_column_name(std::string_view name) {
    static constexpr std::array<std::string_view, 6> known = {"time_s",      "time_ms",           "time_rel",
                                                              "sampleindex", "time_from_start_s", "time_from_start_ms"};
    std::string n = folded_name(name);
    // The prefix test already covers the known names except "sampleindex". A plain "time" matches
    // neither test and counts as an ordinary column.
    return std::find(known.begin(), known.end(), n) != known.end() || n.starts_with("time_");
}

std::vector<std::string> default_y_columns(const std::vector<std::string>& listed) {
    std::vector<std::string> out;
    for (auto& name : listed) {
        if (out.size() == 2) break;
        if (!is_auxiliary_time_column_name(name)) out.push_back(name);
    }
    // Reached only when no ordinary column was found: {time_s, speed} gives just {speed}, while
    // {time_s, time_ms, time_rel} gives the first two. The min keeps the range valid for shorter
    // lists.
    if (out.empty()) out.assign(listed.begin(), listed.begin() + std::ptrdiff_t(std::min<std::size_t>(2, listed.size())));
    return out;
}

std::vector<std::size_t> carried_selection(const std::vector<std::string>& previously_selected,
                                           const std::vector<std::string>& listed) {
    // The set holds views into previously_selected, which outlives it, so no name is copied.
    std::unordered_set<std::string_view> before(previously_selected.begin(), previously_selected.end());
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (before.count(listed[i])) out.push_back(i);
    return out;
}

std::vector<std::size_t> selection_after_load(const std::vector<std::string>& previously_selected,
                                              const std::vector<std::string>& listed) {
    std::vector<std::string> wanted = previously_selected;
    // A default that was already selected is added twice without harm, because carried_selection
    // puts the names into a set.
    for (auto& name : default_y_columns(listed)) wanted.push_back(name);
    return carried_selection(wanted, listed);
}

std::vector<std::string> selected_names(const std::vector<std::string>& listed,
                                        const std::vector<std::size_t>& selected) {
    std::vector<std::size_t> positions = selected;
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<std::string> out;
    // Positions past the end are dropped: {2, 0, 2, 9} over three names gives the names at 0 and
    // 2.
    for (std::size_t p : positions)
        if (p < listed.size()) out.push_back(listed[p]);
    return out;
}

std::string selected_preview_text(const Translator& t, const std::vector<std::string>& selected) {
    if (selected.empty()) return t.tr("preview_no_y");
    std::string out;
    for (auto& name : selected) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

} // namespace veltaro
