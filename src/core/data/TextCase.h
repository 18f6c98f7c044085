#pragma once
// Case folding for the name tests and searches of the controls. Names are UTF-8.
#include <string>
#include <string_view>

namespace veltaro {

// The text with upper-case letters turned into lower case: ASCII, the Latin-1
// letters (Ä -> ä, É -> é, ...), Latin Extended-A (Ł -> ł, Ő -> ő, ...), basic
// Greek and Cyrillic. Other characters, invalid bytes included, stay as they are,
// so the byte length never changes.
std::string lower_text(std::string_view text);

// lower_text of the text trimmed of surrounding blanks: the form in which the
// name tests compare column names.
std::string folded_name(std::string_view name);

// ASCII letters only, for the texts that are ASCII by definition: file suffixes,
// sheet names compared with a reserved word, the number words of the parser.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

} // namespace veltaro
