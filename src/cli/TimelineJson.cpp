/*
 * Adds to a report the choices a fresh load makes: the time line candidates with the preselected
 * one, and the default Y columns. Both are computed from the file's Dataset alone.
 */
#include "cli/TimelineJson.h"

#include "core/timeline/TimelineCandidates.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"

namespace veltaro::cli {

std::vector<std::string> fresh_load_y_columns(const Dataset& data) {
    return default_y_columns(filter_y_columns(data, "", true));
}

void add_timeline_json(nlohmann::ordered_json& out, const LoadedFile& file) {
    using nlohmann::ordered_json;
    TimelineCandidates candidates = prepare_timeline_candidates(file.data);
    ordered_json list = ordered_json::array();
    for (auto& c : candidates.items()) list.push_back({{"label", c.label}, {"source", c.source}});
    std::string preselected = preselected_timeline(candidates);
    ordered_json timeline;
    timeline["candidates"] = std::move(list);
    // An empty preselection is printed as null. Both branches are wrapped so that the conditional
    // has one type.
    timeline["preselected"] = preselected.empty() ? ordered_json(nullptr) : ordered_json(preselected);
    out["timeline"] = std::move(timeline);
    out["y_defaults"] = fresh_load_y_columns(file.data);
}

} // namespace veltaro::cli
