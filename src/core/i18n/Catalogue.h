#pragma once
// The message catalogue: language code to a table from message key to text.
// Fixed data compiled into the program.
#include <array>
#include <string_view>
#include <unordered_map>

namespace veltaro {

inline constexpr std::array<std::string_view, 3> LANGUAGES = {"de", "en", "es"};

using MessageTable = std::unordered_map<std::string_view, std::string_view>;

// The table of a language code, or nullptr when the catalogue has none.
const MessageTable* translations(std::string_view language_code);

} // namespace veltaro
