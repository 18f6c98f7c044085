#pragma once
// Unicode character classes that column names are sanitized by. The tables
// cover every script (not only the common ones), so a name in Cyrillic or
// Greek keeps its letters just as 'Höhe' keeps its 'ö'.
namespace veltaro {

// Letters and numbers of every script, and "_" ('ö', '²' yes; '°', blanks no).
bool is_word_character(char32_t cp);
// Decimal digits of every script (category Nd).
bool is_decimal_digit(char32_t cp);
// The simple one-to-one lower-case form; code points without one stay as they are.
char32_t simple_lowercase(char32_t cp);

} // namespace veltaro
