#pragma once
// The column names of the history's data tables: SQL-friendly forms of a
// Dataset's column names, unique within one table regardless of case.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace veltaro {

// The names one data table has taken so far, by their lower-case form. It also
// remembers, per base name, the first "_N" suffix not yet found taken: names
// are only ever added, so every suffix below it is still taken, and a table of
// many columns of one base finds each free name in one step instead of trying
// every suffix again from "_2".
class UsedColumnNames {
public:
    bool contains(std::string_view sql_name) const;
    std::size_t size() const { return lower_names_.size(); }

private:
    friend std::string sanitize_column_name(std::string_view name, UsedColumnNames& used);
    std::unordered_set<std::string> lower_names_;
    std::unordered_map<std::string, std::size_t> next_suffix_;
};

// Runs of non-word characters become one "_", "_" is cut from both ends, an
// empty result is "column", a leading decimal digit gets "c_" in front, and a
// name whose lower-case form is taken in `used` gets "_2", "_3", ... (the
// first free one). The result is added to `used`.
std::string sanitize_column_name(std::string_view name, UsedColumnNames& used);

// The lower-case form that uniqueness is judged by.
std::string lowercase_name(std::string_view name);

} // namespace veltaro
