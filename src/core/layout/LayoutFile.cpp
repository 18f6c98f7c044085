/*
 * Converts layouts to and from JSON, as text or as a file. Both ways of reading end in
 * layout_from, which checks the version mark first and then runs one reader per section; these
 * throw Invalid with the path of the faulty entry, and layout_from turns that into a translated
 * VeltaroError. Both ways of writing start from layout_document, so text and file hold the same
 * members. A new member needs a reader and a line in the writer, or it is lost on the next save.
 */
#include "core/layout/LayoutFile.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Error.h"
#include "core/data/SmallJsonFile.h"

namespace veltaro {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The member that marks the document as a layout, and the version it holds.
constexpr const char* MARK = "veltaro_layout";
// Compared for equality when reading, so raising it makes files with the earlier number be refused
// as not a layout.
constexpr int VERSION = 1;

// Why a document is not a layout: the entry at fault ("panes[2].curves[0].axis"),
// or none when it is not a layout at all.
struct Invalid {
    std::string field;
};

// Gives nullptr just for an absent key. A key set to null yields a pointer to a null value, so a
// caller that treats null as absent has to test for it.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The prefix in where is empty or ends with a point, so where + key is the full entry name:
// "panes[2].curves[0]." and "axis" give "panes[2].curves[0].axis". An optional member may be
// absent, but when present it must be a string; null is refused.
std::string text_at(const json& object, const char* key, const std::string& where, bool required) {
    const json* v = member(object, key);
    if (!v) {
        if (required) throw Invalid{where + key};
        return {};
    }
    if (!v->is_string()) throw Invalid{where + key};
    return v->get<std::string>();
}

// An empty name is refused just like a missing one.
std::string name_at(const json& object, const char* key, const std::string& where) {
    std::string name = text_at(object, key, where, true);
    if (name.empty()) throw Invalid{where + key};
    return name;
}

// Absent means false; numbers such as 1 are not accepted as flags.
bool flag_at(const json& object, const char* key, const std::string& where) {
    const json* v = member(object, key);
    if (!v) return false;
    if (!v->is_boolean()) throw Invalid{where + key};
    return v->get<bool>();
}

// The result refers into object, or to a shared empty array when the key is absent, so it must not
// outlive the document. A size equal to limit still passes.
const json& array_at(const json& object, const char* key, std::size_t limit, const std::string& where) {
    static const json empty = json::array();
    const json* v = member(object, key);
    if (!v) return empty;
    if (!v->is_array() || v->size() > limit) throw Invalid{where + key};
    return *v;
}

// at("panes[2].", "curves", 0) gives "panes[2].curves[0].", ready for a member name to be
// appended. Faults in the element itself are spelled out by the callers, without the final point.
std::string at(const std::string& where, const char* key, std::size_t i) {
    return where + key + "[" + std::to_string(i) + "].";
}

ChartModel read_chart(const json& doc) {
    ChartModel chart;
    chart.panes.clear();
    const json& panes = array_at(doc, "panes", LAYOUT_MAX_PANES, "");
    std::size_t curves = 0;
    for (std::size_t p = 0; p < panes.size(); ++p) {
        const std::string where = at("", "panes", p);
        if (!panes[p].is_object()) throw Invalid{"panes[" + std::to_string(p) + "]"};
        Pane pane;
        const json& slots = array_at(panes[p], "curves", LAYOUT_MAX_CURVES, where);
        // array_at bounds one pane; this running sum bounds the whole chart. Two panes that each
        // hold the maximum pass the first check, and the second pane fails here.
        curves += slots.size();
        if (curves > LAYOUT_MAX_CURVES) throw Invalid{where + "curves"};
        for (std::size_t c = 0; c < slots.size(); ++c) {
            const std::string slot_where = at(where, "curves", c);
            if (!slots[c].is_object()) throw Invalid{where + "curves[" + std::to_string(c) + "]"};
            CurveSlot slot;
            slot.channel = name_at(slots[c], "channel", slot_where);
            const std::string axis = text_at(slots[c], "axis", slot_where, false);
            // A missing axis arrives as empty text and falls to the left side below; any other
            // unknown word is an error rather than a silent left.
            if (axis != "" && axis != "left" && axis != "right") throw Invalid{slot_where + "axis"};
            slot.side = axis == "right" ? AxisSide::Right : AxisSide::Left;
            pane.curves.push_back(std::move(slot));
        }
        chart.panes.push_back(std::move(pane));
    }
    // A chart keeps at least one pane, even when the document lists none.
    if (chart.panes.empty()) chart.panes.push_back(Pane{});
    // A null "xy" counts as no XY view, whereas a null "colour" inside it is refused because
    // name_at wants a string.
    if (const json* xy = member(doc, "xy"); xy && !xy->is_null()) {
        if (!xy->is_object()) throw Invalid{"xy"};
        XYView view;
        view.x = name_at(*xy, "x", "xy.");
        view.y = name_at(*xy, "y", "xy.");
        if (member(*xy, "colour")) view.colour = name_at(*xy, "colour", "xy.");
        view.equal_scales = flag_at(*xy, "equal_scales", "xy.");
        chart.xy = std::move(view);
    }
    return chart;
}

std::vector<ChannelDefinition> read_channels(const json& doc) {
    std::vector<ChannelDefinition> out;
    const json& channels = array_at(doc, "channels", LAYOUT_MAX_CHANNELS, "");
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::string where = at("", "channels", i);
        if (!channels[i].is_object()) throw Invalid{"channels[" + std::to_string(i) + "]"};
        // The expression is only checked for being non-empty text; it is not parsed here. The
        // order of the entries is kept, since later definitions may read earlier ones.
        ChannelDefinition d{name_at(channels[i], "name", where), name_at(channels[i], "expression", where)};
        out.push_back(std::move(d));
    }
    return out;
}

// The alignment object `a` found at `where` ("alignment", "runs[0].alignment").
RunAlignment alignment_of(const json& a, const std::string& where) {
    if (!a.is_object()) throw Invalid{where};
    const std::string inside = where + ".";
    RunAlignment out;
    const std::optional<AlignMode> mode = align_mode_from_name(text_at(a, "mode", inside, true));
    if (!mode) throw Invalid{inside + "mode"};
    out.mode = *mode;
    // The offset is checked whatever the mode, and integers are accepted as well as fractions.
    // Without the member, the default of RunAlignment stays.
    if (const json* offset = member(a, "offset_seconds")) {
        const bool finite = offset->is_number() && std::isfinite(offset->get<double>());
        if (!finite) throw Invalid{inside + "offset_seconds"};
        out.offset_seconds = offset->get<double>();
    }
    out.trigger = text_at(a, "trigger", inside, false);
    if (member(a, "edge")) {
        const std::optional<TriggerEdge> edge = trigger_edge_from_name(text_at(a, "edge", inside, true));
        if (!edge) throw Invalid{inside + "edge"};
        out.edge = *edge;
    }
    // The trigger is optional text in itself, so the rule that trigger mode needs one can be
    // checked only once both are read.
    if (out.mode == AlignMode::Trigger && out.trigger.empty()) throw Invalid{inside + "trigger"};
    return out;
}

// Absent and null both mean that no common alignment is set. An empty object is an error at
// "alignment.mode".
std::optional<RunAlignment> read_alignment(const json& doc) {
    const json* a = member(doc, "alignment");
    if (!a || a->is_null()) return std::nullopt;
    return alignment_of(*a, "alignment");
}

std::vector<RunLayout> read_runs(const json& doc) {
    std::vector<RunLayout> out;
    const json& runs = array_at(doc, "runs", LAYOUT_MAX_RUNS, "");
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string where = at("", "runs", i);
        if (!runs[i].is_object()) throw Invalid{"runs[" + std::to_string(i) + "]"};
        // Unlike the document's own alignment, a run's is required, and null is refused by
        // alignment_of. Repeated run labels are kept; alignment_for_run then uses the first.
        const json* a = member(runs[i], "alignment");
        if (!a) throw Invalid{where + "alignment"};
        out.push_back({name_at(runs[i], "run", where), alignment_of(*a, where + "alignment")});
    }
    return out;
}

// Writes only the fields its mode uses, so an offset left over in trigger mode is not saved and
// reads back as the default.
ordered_json alignment_document(const RunAlignment& a) {
    ordered_json v = {{"mode", align_mode_name(a.mode)}};
    if (a.mode == AlignMode::Offset) v["offset_seconds"] = a.offset_seconds;
    if (a.mode == AlignMode::Trigger) {
        v["trigger"] = a.trigger;
        v["edge"] = trigger_edge_name(a.edge);
    }
    return v;
}

// Members appear in the order they are assigned here, because ordered_json keeps insertion order.
// The XY view, alignment and runs are left out when unset; the other members are written even when
// empty.
ordered_json layout_document(const Layout& layout) {
    ordered_json doc;
    doc[MARK] = VERSION;
    doc["x"] = layout.x;
    doc["panes"] = ordered_json::array();
    for (const Pane& pane : layout.chart.panes) {
        ordered_json slots = ordered_json::array();
        for (const CurveSlot& s : pane.curves)
            slots.push_back({{"channel", s.channel}, {"axis", s.side == AxisSide::Right ? "right" : "left"}});
        doc["panes"].push_back({{"curves", std::move(slots)}});
    }
    if (layout.chart.xy) {
        const XYView& xy = *layout.chart.xy;
        ordered_json v = {{"x", xy.x}, {"y", xy.y}};
        if (xy.colour) v["colour"] = *xy.colour;
        v["equal_scales"] = xy.equal_scales;
        doc["xy"] = std::move(v);
    }
    doc["channels"] = ordered_json::array();
    for (const ChannelDefinition& d : layout.channels)
        doc["channels"].push_back({{"name", d.name}, {"expression", d.expression}});
    if (layout.alignment) doc["alignment"] = alignment_document(*layout.alignment);
    if (!layout.runs.empty()) {
        doc["runs"] = ordered_json::array();
        for (const RunLayout& r : layout.runs)
            doc["runs"].push_back({{"run", r.run}, {"alignment", alignment_document(r.alignment)}});
    }
    doc["cursors"] = layout.cursors;
    return doc;
}

[[noreturn]] void fail(const std::string& path, const std::string& reason, const Translator& t) {
    throw VeltaroError(t.tr("layout_unreadable", {{"path", path}, {"reason", reason}}));
}

Layout layout_from(const json& doc, const std::string& path, const Translator& t) {
    const json* mark = doc.is_object() ? member(doc, MARK) : nullptr;
    // The mark must be the integer itself: 1.0, "1" and true are refused, as is a document that is
    // not an object.
    const bool is_layout = mark && mark->is_number_integer() && mark->get<std::int64_t>() == VERSION;
    if (!is_layout) fail(path, t.tr("layout_reason_not_layout"), t);
    // Invalid does not derive from std::exception and is caught only here, so the section readers
    // must run inside this block. The first fault met ends the reading, and no partly filled
    // layout is returned.
    try {
        Layout layout;
        layout.x = text_at(doc, "x", "", false);
        layout.chart = read_chart(doc);
        layout.channels = read_channels(doc);
        layout.alignment = read_alignment(doc);
        layout.runs = read_runs(doc);
        layout.cursors = flag_at(doc, "cursors", "");
        return layout;
    } catch (const Invalid& invalid) {
        fail(path, t.tr("layout_reason_field", {{"field", invalid.field}}), t);
    }
}

} // namespace

// "data/history.db" gives "data/layouts"; a bare file name gives the relative "layouts". Nothing
// is created on disk.
std::string layouts_folder_beside(const std::string& db_path) {
    return (std::filesystem::path(db_path).parent_path() / "layouts").string();
}

std::string layout_json(const Layout& layout) {
    // Ill-formed UTF-8 in a name is written as the replacement character; the default handler
    // would throw instead. Other non-ASCII text stays unescaped.
    return layout_document(layout).dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

Layout parse_layout(std::string_view bytes, const std::string& path, const Translator& t) {
    // Parsed without exceptions: a parse error is an answer, not a fault.
    const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) fail(path, t.tr("layout_reason_not_json"), t);
    return layout_from(doc, path, t);
}

Layout read_layout_file(const std::string& path, const Translator& t) {
    SmallJsonRead read = read_small_json(path, LAYOUT_MAX_BYTES);
    // Size and syntax faults get translated reasons; what remains is reported with the reader's
    // own reason. The document is dereferenced only after these checks.
    if (read.fault == SmallJsonFault::TooLarge)
        fail(path, t.tr("layout_reason_too_large", {{"limit", std::to_string(LAYOUT_MAX_BYTES)}}), t);
    if (!read.doc && read.fault == SmallJsonFault::NotJson) fail(path, t.tr("layout_reason_not_json"), t);
    if (!read.doc) fail(path, read.reason, t);
    return layout_from(*read.doc, path, t);
}

void write_layout_file(const std::string& path, const Layout& layout, const Translator& t) {
    try {
        write_json_atomically(path, layout_document(layout));
    } catch (const std::runtime_error& e) {
        throw VeltaroError(t.tr("layout_save_failed", {{"reason", e.what()}}));
    }
}

} // namespace veltaro
