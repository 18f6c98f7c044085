/*
 * Converts column names and the column mapping to JSON text and back. Writing is done by hand,
 * which fixes the separators and leaves bytes from 0x20 up unchanged apart from quotes and
 * backslashes. Reading goes through nlohmann::json and reports bad text as nullopt, without parse
 * exceptions.
 */
#include "core/history/HistoryJson.h"

#include <nlohmann/json.hpp>

namespace veltaro {

namespace {

void append_json_string(std::string& out, const std::string& s) {
    static const char HEX[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the c < 0x20
        // test below as control characters.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

std::string json_string_array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        append_json_string(out, items[i]);
    }
    return out + "]";
}

std::string json_string_object(const ColumnMapping& pairs) {
    std::string out = "{";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i) out += ", ";
        append_json_string(out, pairs[i].first);
        out += ": ";
        append_json_string(out, pairs[i].second);
    }
    return out + "}";
}

std::optional<std::vector<std::string>> parse_json_string_array(const std::string& text) {
    // With exceptions off, a syntax error yields a discarded value, which is not an array and so
    // ends as nullopt. An empty array is valid and gives an empty vector.
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (auto& item : j) {
        if (!item.is_string()) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::optional<ColumnMapping> parse_json_string_object(const std::string& text) {
    // ordered_json keeps the keys in text order; plain json would sort them by name and lose the
    // column order.
    auto j = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    ColumnMapping out;
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) return std::nullopt;
        out.emplace_back(key, value.get<std::string>());
    }
    return out;
}

} // namespace veltaro
