#pragma once
// The two JSON texts of an import row: the column names and the mapping to
// the data table's column names. Written with ", " between elements and ": "
// after keys, non-ASCII characters kept as they are.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltaro {

using ColumnMapping = std::vector<std::pair<std::string, std::string>>;

std::string json_string_array(const std::vector<std::string>& items);
std::string json_string_object(const ColumnMapping& pairs);

// nullopt when the text is not JSON of that shape.
std::optional<std::vector<std::string>> parse_json_string_array(const std::string& text);
std::optional<ColumnMapping> parse_json_string_object(const std::string& text);

} // namespace veltaro
