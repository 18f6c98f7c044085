/*
 * Reads workbook XML in two ways and matches names without their prefix in both. parse_part pushes
 * inflated chunks from the archive into expat, whose C callbacks pass through guarded to an
 * XmlHandler, so memory does not grow with the part unless the handler stores it. load_part_tree
 * reads a whole part into a pugixml tree, which child, children and attribute then search.
 * decode_escapes works on text already taken out of the XML and depends on neither parser.
 */
#include "core/data/xlsx/SpreadsheetXml.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

#include "core/data/TextEncoding.h"

namespace veltaro::xlsx {

std::string_view local_name(std::string_view qualified) {
    std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view attribute(const char** attributes, std::string_view name) {
    // Expat hands over a flat array of name, value, name, value, closed by a null name, hence the
    // step of two.
    for (const char** a = attributes; a && a[0]; a += 2)
        if (local_name(a[0]) == name) return a[1];
    return {};
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expat is C: exceptions must not unwind through it, so the callbacks keep the
// first one and stop the parser, and parse_part rethrows it.
struct ParseState {
    XmlHandler* handler;
    XML_Parser parser;
    std::exception_ptr failure;
};

template <typename F>
void guarded(void* data, F&& f) {
    auto* state = static_cast<ParseState*>(data);
    // Expat may still deliver a callback after it was told to stop, such as the end of an empty
    // element; the handler must not see it, and the first failure must not be overwritten.
    if (state->failure) return;
    try {
        f(*state->handler);
    } catch (...) {
        state->failure = std::current_exception();
        // XML_FALSE makes the stop final, so the running XML_Parse returns an error and check gets
        // to rethrow the stored exception.
        XML_StopParser(state->parser, XML_FALSE);
    }
}

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    guarded(data, [&](XmlHandler& h) { h.start(local_name(name), attributes); });
}
void on_end(void* data, const XML_Char* name) {
    guarded(data, [&](XmlHandler& h) { h.end(local_name(name)); });
}
void on_text(void* data, const XML_Char* chars, int length) {
    guarded(data, [&](XmlHandler& h) { h.text(std::string_view(chars, std::size_t(length))); });
}

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

} // namespace

void decode_escapes(std::string& text) {
    std::size_t pos = text.find("_x");
    if (pos == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    out.append(text, 0, pos);
    while (pos < text.size()) {
        // An escape is seven characters long, so its closing "_" sits at pos + 6 and must still
        // lie inside the text. For "_x0041_" the four digits build cp = 0x41, which is written as
        // "A".
        bool escape = text[pos] == '_' && pos + 6 < text.size() && text[pos + 1] == 'x' && text[pos + 6] == '_';
        char32_t cp = 0;
        for (std::size_t k = 2; escape && k < 6; ++k) {
            int h = hex_value(text[pos + k]);
            if (h < 0) escape = false; else cp = cp * 16 + char32_t(h);
        }
        // Surrogate halves alone are no characters: such an escape stays as written.
        if (escape && (cp < 0xD800 || cp > 0xDFFF)) {
            append_utf8(out, cp);
            pos += 7;
        } else {
            // Moving on by one character lets an escape begin inside a failed one: "_x00_x0041_"
            // becomes "_x00A".
            out += text[pos++];
        }
    }
    text = std::move(out);
}

void parse_part(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes, XmlHandler& handler) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) throw std::runtime_error("out of memory for the XML parser");
    ParseState state{&handler, parser.get(), nullptr};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetCharacterDataHandler(parser.get(), on_text);

    auto check = [&](XML_Status status) {
        // This comes before the status test because a stopped parse also reports an error, and the
        // handler's own exception would be lost behind expat's message about the abort.
        if (state.failure) std::rethrow_exception(state.failure);
        if (status != XML_STATUS_OK) {
            throw std::runtime_error("XML error in '" + std::string(part) + "' at line " +
                                     std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                                     XML_ErrorString(XML_GetErrorCode(parser.get())));
        }
    };
    zip.stream(part, max_bytes, [&](const char* data, std::size_t size) {
        // A throw from check leaves through zip.stream, so the rest of the part is not inflated.
        check(XML_Parse(parser.get(), data, int(size), XML_FALSE));
    });
    // The empty last call tells expat that the input has ended; XML cut off between chunks is
    // noticed here.
    check(XML_Parse(parser.get(), nullptr, 0, XML_TRUE));
}

void load_part_tree(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes, pugi::xml_document& doc) {
    std::string bytes = zip.read(part, max_bytes);
    // load_buffer makes its own copy, so the tree stays valid after bytes is gone.
    pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    if (!result)
        throw std::runtime_error("XML error in '" + std::string(part) + "' at byte " + std::to_string(result.offset) +
                                 ": " + result.description());
}

// A null parent has no children and gives a null node, so lookups can be chained without a check
// at each level.
pugi::xml_node child(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element && local_name(n.name()) == name) return n;
    return {};
}

std::vector<pugi::xml_node> children(pugi::xml_node parent, std::string_view name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element && local_name(n.name()) == name) out.push_back(n);
    return out;
}

// The view points into the document's memory and must not outlive it.
std::string_view attribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a : node.attributes())
        if (local_name(a.name()) == name) return a.value();
    return {};
}

} // namespace veltaro::xlsx
