#pragma once
// The column names of the history's data tables: SQL-friendly forms of a
// Dataset's column names, unique within one table regardless of case.
#include <set>
#include <string>
#include <string_view>

namespace veltaro {

// Runs of non-word characters become one "_", "_" is cut from both ends, an
// empty result is "column", a leading decimal digit gets "c_" in front, and a
// name whose lower-case form is in `used` gets "_2", "_3", ... The lower-case
// form of the result is added to `used`.
std::string sanitize_column_name(std::string_view name, std::set<std::string>& used);

// The lower-case form that uniqueness is judged by.
std::string lowercase_name(std::string_view name);

} // namespace veltaro
