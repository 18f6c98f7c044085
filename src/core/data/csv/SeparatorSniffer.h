#pragma once
// Guessing the field separator of CSV text from a sample of its start.
#include <cstddef>
#include <optional>
#include <string_view>

namespace veltaro {

inline constexpr std::size_t SEPARATOR_SAMPLE_CHARS = 4096;
inline constexpr std::string_view SEPARATOR_CANDIDATES = ",;\t|";
inline constexpr char SEPARATOR_FALLBACK = ',';

// The first `chars` characters (code points) of UTF-8 text.
std::string_view first_characters(std::string_view utf8, std::size_t chars);

// The candidate that splits (nearly) every line of the sample into the same
// number of fields, at least two; nullopt when none does. Separators inside
// double quotes do not count, and a quoted line break does not end a line.
// When `may_be_cut` is set the sample's last line may be unfinished and is
// left out (unless it is the only one).
std::optional<char> sniff_separator(std::string_view sample, std::string_view candidates, bool may_be_cut);

} // namespace veltaro
