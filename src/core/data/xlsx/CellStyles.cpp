/*
 * Turns the styles part into a list of format kinds, one for each xf of cellXfs in document order,
 * so that a cell's style number is the index into it.
 */
#include "core/data/xlsx/CellStyles.h"

#include <charconv>
#include <map>

#include "core/data/xlsx/SpreadsheetXml.h"

namespace veltaro::xlsx {

namespace {

// Text that is empty, no number or too large for 32 bits leaves the id at 0, which has the
// built-in kind Number.
std::uint32_t number_id(std::string_view text) {
    std::uint32_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

} // namespace

CellStyles CellStyles::read(const ZipArchive& zip, std::string_view styles_part, std::uint64_t max_bytes) {
    CellStyles styles;
    if (styles_part.empty() || !zip.contains(styles_part)) return styles;
    pugi::xml_document doc;
    load_part_tree(zip, styles_part, max_bytes, doc);
    pugi::xml_node sheet = child(doc, "styleSheet");

    // A code written down overrides the built-in meaning of its id.
    std::map<std::uint32_t, NumberFormatKind> custom;
    // Collected before the xf loop, which looks up each id here first and falls back to the
    // built-in kinds.
    for (pugi::xml_node f : children(child(sheet, "numFmts"), "numFmt"))
        custom[number_id(attribute(f, "numFmtId"))] = format_code_kind(attribute(f, "formatCode"));

    for (pugi::xml_node xf : children(child(sheet, "cellXfs"), "xf")) {
        std::uint32_t id = number_id(attribute(xf, "numFmtId"));
        auto it = custom.find(id);
        styles.kinds_.push_back(it != custom.end() ? it->second : builtin_format_kind(id));
    }
    return styles;
}

} // namespace veltaro::xlsx
