#pragma once
// What every XML part of a workbook needs: element names without their
// namespace prefix, the _xHHHH_ escapes of spreadsheet text, and streaming a
// part through expat.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/data/xlsx/ZipArchive.h"

namespace veltaro::xlsx {

// "x:row" and "row" are the same element; writers differ in prefixes.
std::string_view local_name(std::string_view qualified);

// The value of an attribute by its local name, or "" when absent.
std::string_view attribute(const char** attributes, std::string_view name);

// Text in spreadsheet parts writes characters XML cannot hold as _xHHHH_
// (carriage return as _x000D_); this replaces them in place.
void decode_escapes(std::string& text);

// SAX callbacks; an exception thrown by one stops the parse and reaches the caller.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view chars) = 0;
};

// Streams a part through the handler. Malformed or cut-off XML throws
// std::runtime_error naming the part, the line and expat's reason.
void parse_part(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes, XmlHandler& handler);

// Small parts (workbook, relationships, styles) as a tree. Malformed XML throws
// std::runtime_error naming the part.
void load_part_tree(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes, pugi::xml_document& doc);
// The first child, or all children, with the given local name.
pugi::xml_node child(pugi::xml_node parent, std::string_view name);
std::vector<pugi::xml_node> children(pugi::xml_node parent, std::string_view name);
// An attribute's value by its local name ("r:id" is found as "id"), or "".
std::string_view attribute(pugi::xml_node node, std::string_view name);

} // namespace veltaro::xlsx
