/*
 * Finds which parts a package part points to. read_relationships derives the name of the matching
 * .rels part, loads it as a tree and turns every non-external Target into a part name through
 * resolve_target. That function decodes the target, joins it to the folder of the source and
 * normalises the segments. No state is kept between calls.
 */
#include "core/data/xlsx/Relationships.h"

#include "core/data/xlsx/SpreadsheetXml.h"

namespace veltaro::xlsx {

namespace {

// Keeps the trailing slash so that a target can be appended directly: "xl/workbook.xml" gives
// "xl/", a part at the root gives "".
std::string folder_of(std::string_view part) {
    std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty source gives "_rels/.rels".
std::string relationships_part(std::string_view source_part) {
    std::size_t slash = source_part.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view() : source_part.substr(0, slash + 1);
    std::string_view file = slash == std::string_view::npos ? source_part : source_part.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

std::string percent_decoded(std::string_view s) {
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Needs two hex digits after the percent sign; a cut-off or malformed escape is copied as
        // it stands.
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

std::string resolve_target(std::string_view source_part, std::string_view target) {
    // Decoding comes before splitting, so an escaped slash or dot acts like a plain one below.
    std::string path = percent_decoded(target);
    std::string joined = !path.empty() && path[0] == '/' ? path.substr(1) : folder_of(source_part) + path;
    std::vector<std::string> segments;
    std::size_t begin = 0;
    while (begin <= joined.size()) {
        std::size_t end = joined.find('/', begin);
        if (end == std::string::npos) end = joined.size();
        std::string seg = joined.substr(begin, end - begin);
        // From "xl/worksheets/sheet1.xml", "../media/a.png" gives "xl/media/a.png". A ".." at the
        // root is dropped.
        if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(std::move(seg));
        }
        begin = end + 1;
    }
    std::string out;
    for (const std::string& seg : segments) {
        if (!out.empty()) out += '/';
        out += seg;
    }
    return out;
}

std::vector<Relationship> read_relationships(const ZipArchive& zip, std::string_view source_part,
                                             std::uint64_t max_bytes) {
    std::string rels = relationships_part(source_part);
    std::vector<Relationship> out;
    if (!zip.contains(rels)) return out;
    pugi::xml_document doc;
    load_part_tree(zip, rels, max_bytes, doc);
    for (pugi::xml_node r : children(child(doc, "Relationships"), "Relationship")) {
        if (attribute(r, "TargetMode") == "External") continue;
        std::string_view type = attribute(r, "Type");
        std::size_t slash = type.rfind('/');
        // The fields are copied into strings because doc, which owns the attribute text, ends with
        // this call.
        out.push_back({std::string(attribute(r, "Id")),
                       std::string(slash == std::string_view::npos ? type : type.substr(slash + 1)),
                       resolve_target(source_part, attribute(r, "Target"))});
    }
    return out;
}

} // namespace veltaro::xlsx
