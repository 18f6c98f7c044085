#include "core/overview/InfoPanelText.h"

#include <algorithm>
#include <cassert>
#include <variant>

#include "core/Constants.h"
#include "core/data/ImportSettings.h"
#include "core/data/Values.h"
#include "core/timeline/ActiveViewBuilder.h"

namespace veltaro {

namespace {

std::string file_name_of(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::vector<std::string>& items, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) {
        if (i) out += ", ";
        out += items[i];
    }
    return out;
}

// A list entry of the record, "-" when it is absent or empty.
std::string meta_list_text(const FileMeta& meta, const std::string& key) {
    auto it = meta.find(key);
    if (it == meta.end()) return "-";
    if (auto list = std::get_if<std::vector<std::string>>(&it->second); list && list->empty()) return "-";
    return meta_text(it->second);
}

} // namespace

std::string info_panel_text(const OverviewInput& in) {
    assert(in.data);
    static const TimelineCandidates no_candidates;
    const TimelineCandidates& candidates = in.candidates ? *in.candidates : no_candidates;
    return info_panel_text(in, try_active_view(in.data, candidates, in.x_combo_text, &in.zoom));
}

std::string info_panel_text(const OverviewInput& in, const std::optional<ActiveView>& active) {
    assert(in.data && in.tr);
    const Translator& t = *in.tr;
    const Dataset& d = *in.data;
    static const FileMeta no_meta;
    static const TimelineCandidates no_candidates;
    const FileMeta& meta = in.meta ? *in.meta : no_meta;
    const TimelineCandidates& candidates = in.candidates ? *in.candidates : no_candidates;

    std::vector<std::string> numeric;
    for (std::size_t i = 0; i < d.column_count(); ++i)
        if (d.column(i).is_numeric()) numeric.push_back(d.column(i).name());

    std::string timeline = in.x_combo_text;
    if (timeline.empty()) timeline = candidates.empty() ? "-" : candidates.items().front().label;
    const TimelineCandidate* current = candidates.find(timeline);
    std::string timeline_source = current ? current->source : "-";

    const std::string active_range = active ? active->range_text : std::string(INVALID_RANGE_TOKEN);
    const std::size_t active_rows = active ? active->size() : 0;

    auto count = [](std::size_t n) { return count_text(std::int64_t(n)); };
    std::vector<std::pair<const char*, std::string>> labelled = {
        {"info_file", file_name_of(in.file_path)},
        {"info_path", in.file_path},
        {"info_format", meta_text(meta, "format")},
        {"info_rows", count(d.row_count())},
        {"info_columns", count(d.column_count())},
        {"info_separator", meta_text(meta, "separator")},
        {"info_encoding", meta_text(meta, "encoding")},
        {"info_sheet", meta_text(meta, "sheet_name")},
        {"info_log_title", meta_text(meta, "log_title")},
        {"info_log_devices", meta_list_text(meta, "log_devices")},
        {"info_log_defs", meta_text(meta, "log_definition_count")},
        {"info_log_events", meta_text(meta, "log_event_count")},
        {"info_timeline_suggestion", timeline},
        {"info_timeline_source", timeline_source},
        {"info_numeric_columns", count(numeric.size())},
        {"info_selected_y_count", count(in.selected_y.size())},
        {"info_active_range", range_text(t, active_range)},
        {"info_rows_active", count(active_rows)},
        {"info_visible_curves", count(in.visible_curves)},
        {"info_loaded_from_history", t.tr(in.imported_from_history ? "yes" : "no")},
        {"info_available_sheets", meta_list_text(meta, "workbook_sheets")},
    };
    // The settings the user chose for reading the file follow as one more
    // label line; a file read as detected has no such line.
    const std::string settings = user_settings_text(meta, t);
    if (!settings.empty()) labelled.push_back({"info_import_settings", settings});
    std::vector<std::string> lines;
    for (auto& [key, value] : labelled) lines.push_back(t.tr(key) + ":\t" + value);

    lines.push_back("");
    lines.push_back(t.tr("info_selected_y"));
    lines.push_back(in.selected_y.empty() ? t.tr("info_selected_y_none") : joined(in.selected_y, 20));
    lines.push_back("");
    lines.push_back(t.tr("info_first_y"));
    lines.push_back(numeric.empty() ? t.tr("info_first_y_none") : joined(numeric, 12));
    lines.push_back("");
    lines.push_back(t.tr("info_timeline_options"));
    if (candidates.empty()) lines.push_back(t.tr("info_timeline_none"));
    for (auto& c : candidates.items()) lines.push_back(c.label);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

} // namespace veltaro
