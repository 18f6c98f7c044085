/*
 * Finds the workbook part, then resolves what it refers to. The relationships of that part are
 * read first, since the sheet elements carry only an id that has to be looked up among them. The
 * sheets keep the order of the workbook XML, and one whose id leads nowhere still gets an entry.
 */
#include "core/data/xlsx/WorkbookParts.h"

#include <map>
#include <stdexcept>

#include "core/data/xlsx/Relationships.h"
#include "core/data/xlsx/SpreadsheetXml.h"

namespace veltaro::xlsx {

namespace {

bool xml_true(std::string_view v) { return v == "1" || v == "true"; }

std::string find_workbook_part(const ZipArchive& zip, std::uint64_t max_bytes) {
    // A relationship whose target is not in the archive is passed over, so the search can still
    // reach the usual place.
    for (const Relationship& r : read_relationships(zip, "", max_bytes))
        if (r.type == "officeDocument" && zip.contains(r.part)) return r.part;
    // Some writers leave out the package relationships; the usual place still holds it.
    if (zip.contains("xl/workbook.xml")) return "xl/workbook.xml";
    throw std::runtime_error("the archive holds no workbook part (not an Office Open XML workbook)");
}

} // namespace

WorkbookParts read_workbook_parts(const ZipArchive& zip, std::uint64_t max_bytes) {
    WorkbookParts parts;
    parts.workbook_part = find_workbook_part(zip, max_bytes);

    // The pointers refer to elements of rels, which must not change while the map is in use. A
    // repeated id keeps its last relationship, whereas the parts below keep the first.
    std::map<std::string, const Relationship*> by_id;
    std::vector<Relationship> rels = read_relationships(zip, parts.workbook_part, max_bytes);
    for (const Relationship& r : rels) {
        by_id[r.id] = &r;
        if (r.type == "sharedStrings" && parts.shared_strings_part.empty()) parts.shared_strings_part = r.part;
        if (r.type == "styles" && parts.styles_part.empty()) parts.styles_part = r.part;
    }

    pugi::xml_document doc;
    load_part_tree(zip, parts.workbook_part, max_bytes, doc);
    pugi::xml_node workbook = child(doc, "workbook");
    if (!workbook) throw std::runtime_error("'" + parts.workbook_part + "' holds no workbook element");
    parts.date1904 = xml_true(attribute(child(workbook, "workbookPr"), "date1904"));

    for (pugi::xml_node s : children(child(workbook, "sheets"), "sheet")) {
        SheetEntry entry;
        entry.name = attribute(s, "name");
        auto it = by_id.find(std::string(attribute(s, "id")));
        // Without a match the entry stays a worksheet with an empty part, which read_sheet reports
        // by the sheet's name.
        if (it != by_id.end()) {
            entry.worksheet = it->second->type == "worksheet";
            entry.part = it->second->part;
        }
        parts.sheets.push_back(std::move(entry));
    }
    return parts;
}

} // namespace veltaro::xlsx
