/*
 * Carries the user's import choices through FileMeta and back: record_user_settings writes them as
 * "name=value" strings, user_settings_of parses them again, and the display text is built from
 * that parsed result. Parsing is tolerant, so an unreadable item leaves its own option at the
 * default and the others still count. read_settings_of starts from the same parsed choices and
 * lets detected values fill the options the user left open.
 */
#include "core/data/ImportSettings.h"

#include <charconv>

namespace veltaro {

namespace {

constexpr std::string_view SETTINGS_KEY = "import_settings";

// Plain range checks keep the locale out of it, and a byte above 127 is refused whether char is
// signed or not.
bool is_ascii_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The whole text must be digits: "12x" stops before its end, "-1" and "" do not parse, and a
// number too big for 32 bits sets ec. 1000000000 still passes, 1000000001 does not.
std::optional<std::uint32_t> row_from_text(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = ec == std::errc() && end == text.data() + text.size();
    if (!whole || value > MAX_IMPORT_ROW) return std::nullopt;
    return value;
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

// The separator as the overview names it: the TAB character has no face of its own.
std::string separator_shown(char separator, const Translator& t) {
    return separator == '\t' ? t.tr("setting_tab") : quoted(std::string_view(&separator, 1));
}

} // namespace

bool ImportSettings::any_by_user() const {
    return encoding.by_user() || separator.by_user() || decimal.by_user() || header_row.by_user() ||
           skip_rows.by_user();
}

std::optional<char> separator_from_text(std::string_view text) {
    // The raw TAB has to be accepted beside the word, because record_user_settings stores the
    // character itself and user_settings_of reads it back through here.
    if (text == "tab" || text == "\t") return '\t';
    if (text.size() != 1) return std::nullopt;
    const char c = text.front();
    // This also keeps out line breaks, other control characters and the single bytes of multi-byte
    // characters.
    const bool printable_ascii = c >= ' ' && c <= '~';
    // A letter, digit or point would cut numbers apart, a quote would open a
    // field that never closes.
    const bool part_of_values = is_ascii_letter_or_digit(c) || c == '.' || c == '"';
    if (!printable_ascii || part_of_values) return std::nullopt;
    return c;
}

std::optional<DecimalMark> decimal_from_text(std::string_view text) {
    if (text == ".") return DecimalMark::Point;
    if (text == ",") return DecimalMark::Comma;
    return std::nullopt;
}

std::string_view decimal_text(DecimalMark mark) {
    switch (mark) {
    case DecimalMark::Point: return ".";
    case DecimalMark::Comma: return ",";
    case DecimalMark::Either: break;
    }
    return "";
}

void record_user_settings(FileMeta& meta, const ImportSettings& used) {
    // A chosen sheet alone does not count here, so it leaves no entry either.
    if (!used.any_by_user()) return;
    std::vector<std::string> items;
    if (used.encoding.by_user()) items.push_back("encoding=" + std::string(encoding_name(used.encoding.value())));
    if (used.separator.by_user()) items.push_back("separator=" + std::string(1, used.separator.value()));
    if (used.decimal.by_user()) items.push_back("decimal=" + std::string(decimal_text(used.decimal.value())));
    if (used.header_row.by_user()) items.push_back("header_row=" + std::to_string(used.header_row.value()));
    if (used.skip_rows.by_user()) items.push_back("skip_rows=" + std::to_string(used.skip_rows.value()));
    // Assignment replaces an entry already under this key instead of adding to it.
    meta[std::string(SETTINGS_KEY)] = std::move(items);
}

ImportSettings user_settings_of(const FileMeta& meta) {
    ImportSettings settings;
    auto it = meta.find(std::string(SETTINGS_KEY));
    if (it == meta.end()) return settings;
    // Null when the key holds a plain string or an integer, which is then treated like a missing
    // record.
    const auto* items = std::get_if<std::vector<std::string>>(&it->second);
    if (!items) return settings;
    for (const std::string& item : *items) {
        // Splitting at the first '=' keeps '=' usable as a separator: "separator==" gives the name
        // "separator" and the value "=".
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        const std::string_view name = std::string_view(item).substr(0, eq);
        const std::string_view value = std::string_view(item).substr(eq + 1);
        if (name == "encoding") {
            if (auto e = encoding_from_name(value)) settings.encoding.choose(*e);
        } else if (name == "separator") {
            if (auto s = separator_from_text(value)) settings.separator.choose(*s);
        } else if (name == "decimal") {
            if (auto d = decimal_from_text(value)) settings.decimal.choose(*d);
        } else if (name == "header_row") {
            // Header rows count from 1, so a stored 0 is dropped; for skip_rows, 0 is a valid
            // choice.
            if (auto r = row_from_text(value); r && *r >= 1) settings.header_row.choose(*r);
        } else if (name == "skip_rows") {
            if (auto r = row_from_text(value)) settings.skip_rows.choose(*r);
        }
    }
    return settings;
}

ImportSettings read_settings_of(const FileMeta& meta) {
    // The user's choices must be in place first, since detect() leaves alone only what was already
    // chosen.
    ImportSettings settings = user_settings_of(meta);
    const std::string encoding = meta_text(meta, "encoding");
    if (auto e = encoding_from_name(encoding)) settings.encoding.detect(*e);
    const std::string separator = meta_text(meta, "separator");
    if (separator.size() == 1) settings.separator.detect(separator.front());
    // The sheet name is taken over only when the record has "workbook_sheets"; otherwise the sheet
    // stays empty and not chosen.
    if (auto it = meta.find("workbook_sheets"); it != meta.end()) settings.sheet.detect(meta_text(meta, "sheet_name"));
    return settings;
}

std::string user_settings_text(const FileMeta& meta, const Translator& t) {
    const ImportSettings s = user_settings_of(meta);
    std::string text;
    // Puts the comma before every item but the first, so whichever options are set, none is left
    // dangling.
    auto add = [&](std::string_view key, const std::string& value) {
        if (!text.empty()) text += ", ";
        text += t.tr(key);
        text += ": ";
        text += value;
    };
    if (s.encoding.by_user()) add("setting_encoding", encoding_name(s.encoding.value()));
    if (s.separator.by_user()) add("setting_separator", separator_shown(s.separator.value(), t));
    if (s.decimal.by_user()) add("setting_decimal", quoted(decimal_text(s.decimal.value())));
    if (s.header_row.by_user()) add("setting_header_row", std::to_string(s.header_row.value()));
    if (s.skip_rows.by_user()) add("setting_skip_rows", std::to_string(s.skip_rows.value()));
    return text;
}

} // namespace veltaro
