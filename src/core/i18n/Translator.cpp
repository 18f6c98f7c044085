/*
 * Turns message keys into display text in the chosen language and fills in named values. A lookup
 * tries the current language's table, then the German one, and ends at the key itself; only a text
 * found in a table reaches the placeholder pass. Range display sends its sentinels through the
 * same lookup.
 */
#include "core/i18n/Translator.h"

#include "core/Constants.h"
#include "core/i18n/Catalogue.h"

namespace veltaro {

// Copies the text in one pass, so braces inside a value are not expanded again. On false, out
// holds just the part done so far.
bool fill_placeholders(std::string_view text, const TrArgs& values, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '{') {
            // For "{n} rows" the brace at 0 closes at 2, the name is "n" and copying resumes at 3.
            std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) return false;
            std::string_view name = text.substr(i + 1, close - i - 1);
            const std::string* value = nullptr;
            for (auto& [k, v] : values)
                if (k == name) { value = &v; break; }
            if (!value) return false;
            out += *value;
            i = close + 1;
        } else if (c == '}') {
            return false; // a lone closing brace cannot be formatted
        } else {
            out += c;
            ++i;
        }
    }
    return true;
}

std::string Translator::tr(std::string_view key, const TrArgs& values) const {
    const MessageTable* table = translations(language_code_);
    if (!table) table = translations("de");
    std::string_view text;
    auto it = table->find(key);
    if (it != table->end()) {
        text = it->second;
    } else {
        const MessageTable* de = translations("de");
        auto jt = de->find(key);
        if (jt == de->end()) return std::string(key);
        text = jt->second;
    }
    if (values.empty()) return std::string(text);
    std::string out;
    if (!fill_placeholders(text, values, out)) return std::string(text);
    return out;
}

std::string range_text(const Translator& t, std::string_view range) {
    if (range.empty() || range == FULL_RANGE_TOKEN) return t.tr("range_full_short");
    if (range == INVALID_RANGE_TOKEN) return t.tr("range_invalid_short");
    return std::string(range);
}

} // namespace veltaro
