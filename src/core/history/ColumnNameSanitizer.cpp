#include "core/history/ColumnNameSanitizer.h"

#include "core/data/TextEncoding.h"
#include "core/history/WordCharacters.h"

namespace veltaro {

namespace {

// White space at the ends needs no trimming of its own: it is a run of
// non-word characters, which becomes "_" and is then cut from the ends.
std::string word_runs(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    bool in_gap = false;
    std::size_t pos = 0;
    while (pos < name.size()) {
        std::size_t start = pos;
        char32_t cp = next_code_point(name, pos);
        if (is_word_character(cp)) {
            if (in_gap) out += '_';
            in_gap = false;
            out.append(name.substr(start, pos - start));
        } else {
            in_gap = true;
        }
    }
    // A gap at the end is dropped with the trailing "_" it would have been.
    std::size_t first = out.find_first_not_of('_');
    if (first == std::string::npos) return {};
    std::size_t last = out.find_last_not_of('_');
    return out.substr(first, last - first + 1);
}

bool begins_with_decimal_digit(const std::string& name) {
    std::size_t pos = 0;
    return !name.empty() && is_decimal_digit(next_code_point(name, pos));
}

} // namespace

std::string lowercase_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t pos = 0;
    while (pos < name.size()) {
        std::size_t start = pos;
        char32_t cp = next_code_point(name, pos);
        if (cp == INVALID_CODE_POINT) out.append(name.substr(start, pos - start));
        else append_utf8(out, simple_lowercase(cp));
    }
    return out;
}

std::string sanitize_column_name(std::string_view name, std::set<std::string>& used) {
    std::string base = word_runs(name);
    if (base.empty()) base = "column";
    if (begins_with_decimal_digit(base)) base = "c_" + base;
    std::string candidate = base;
    for (int n = 2; used.count(lowercase_name(candidate)); ++n) candidate = base + "_" + std::to_string(n);
    used.insert(lowercase_name(candidate));
    return candidate;
}

} // namespace veltaro
