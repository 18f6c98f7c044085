/*
 * Turns the loaded file's facts and the current view into one block of plain text. The short
 * info_panel_text builds the active view and hands it to the longer overload, which does the
 * formatting. That one pairs two parallel lists by position, the translated labels and the values,
 * and then appends the headed lists of columns and time lines. The same label function also serves
 * a panel that measures its tab stop, so text and measurement cannot drift apart.
 */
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

// Cuts after the last slash of either kind, whatever the platform: "C:\data/run.csv" gives
// "run.csv". A path ending in a slash gives an empty name.
std::string file_name_of(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Items beyond `limit` are dropped without a mark; an empty list gives an empty string, so callers
// choose their own "none" text first.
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
    // get_if yields null for a value that is no list, so such a value goes straight to meta_text.
    if (auto list = std::get_if<std::vector<std::string>>(&it->second); list && list->empty()) return "-";
    return meta_text(it->second);
}

// The catalogue keys of the label lines, in line order.
constexpr const char* LABEL_KEYS[] = {
    "info_file", "info_path", "info_format", "info_rows", "info_columns", "info_separator", "info_encoding",
    "info_sheet", "info_log_title", "info_log_devices", "info_log_defs", "info_log_events",
    "info_timeline_suggestion", "info_timeline_source", "info_numeric_columns", "info_selected_y_count",
    "info_active_range", "info_rows_active", "info_visible_curves", "info_loaded_from_history",
    "info_available_sheets",
};

} // namespace

// The import settings label must stay last: info_panel_text reaches it through labels.back(), and
// the labels before it by the index of their value.
std::vector<std::string> info_panel_labels(const Translator& t) {
    std::vector<std::string> labels;
    for (const char* key : LABEL_KEYS) labels.push_back(t.tr(key) + ":");
    labels.push_back(t.tr("info_import_settings") + ":");
    return labels;
}

std::string info_panel_text(const OverviewInput& in) {
    assert(in.data);
    // Static, so that the reference below can bind to a lasting empty object when the pointer is
    // null.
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

    // The chosen X text is shown even if no candidate bears it; its source is then "-". Without a
    // choice the first candidate stands in, and "-" when there are none.
    std::string timeline = in.x_combo_text;
    if (timeline.empty()) timeline = candidates.empty() ? "-" : candidates.items().front().label;
    const TimelineCandidate* current = candidates.find(timeline);
    std::string timeline_source = current ? current->source : "-";

    // Without an active view the range line gets the invalid token, which range_text receives like
    // any other range, and the active row count is 0.
    const std::string active_range = active ? active->range_text : std::string(INVALID_RANGE_TOKEN);
    const std::size_t active_rows = active ? active->size() : 0;

    auto count = [](std::size_t n) { return count_text(std::int64_t(n)); };
    // In the order of LABEL_KEYS.
    const std::string values[] = {
        file_name_of(in.file_path),
        in.file_path,
        meta_text(meta, "format"),
        count(d.row_count()),
        count(d.column_count()),
        meta_text(meta, "separator"),
        meta_text(meta, "encoding"),
        meta_text(meta, "sheet_name"),
        meta_text(meta, "log_title"),
        meta_list_text(meta, "log_devices"),
        meta_text(meta, "log_definition_count"),
        meta_text(meta, "log_event_count"),
        timeline,
        timeline_source,
        count(numeric.size()),
        count(in.selected_y.size()),
        range_text(t, active_range),
        count(active_rows),
        count(in.visible_curves),
        t.tr(in.imported_from_history ? "yes" : "no"),
        meta_list_text(meta, "workbook_sheets"),
    };
    // Catches a value or key added on one side only. Two swapped entries of equal count still
    // compile and would put a value under the wrong label.
    static_assert(std::size(values) == std::size(LABEL_KEYS));
    const std::vector<std::string> labels = info_panel_labels(t);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::size(values); ++i) lines.push_back(labels[i] + "\t" + values[i]);
    // The settings the user chose for reading the file follow as one more
    // label line; a file read as detected has no such line.
    const std::string settings = user_settings_text(meta, t);
    if (!settings.empty()) lines.push_back(labels.back() + "\t" + settings);

    lines.push_back("");
    lines.push_back(t.tr("info_selected_y"));
    // Only the names are cut at 20 here and at 12 below; the count lines above use the full lists.
    // With 25 selected columns the count says 25 and 20 names follow.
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
        // The break goes before each line but the first, which keeps the empty separator lines and
        // leaves no newline at the end.
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

} // namespace veltaro
