/*
 * Recognises data table names by their shape alone: the stamp is checked for digits and
 * separators, not as a calendar date.
 */
#include "core/history/DatasetTableName.h"

#include <algorithm>

namespace veltaro {

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool is_dataset_table_name(std::string_view name) {
    if (!name.starts_with(DATASET_TABLE_PREFIX)) return false;
    std::string_view rest = name.substr(DATASET_TABLE_PREFIX.size());
    constexpr std::size_t STAMP = 15; // YYYYMMDD_HHMMSS
    bool stamp_ok = rest.size() >= STAMP && all_digits(rest.substr(0, 8)) && rest[8] == '_' && all_digits(rest.substr(9, 6));
    if (!stamp_ok) return false;
    std::string_view suffix = rest.substr(STAMP);
    if (suffix.empty()) return true;
    std::string_view number = suffix.substr(1);
    // all_digits fails on empty text, so number[0] is read only when a character exists. "_2" and
    // "_10" pass; "_", "_1" and "_02" do not.
    bool suffix_ok = suffix[0] == '_' && all_digits(number) && number[0] != '0' && number != "1";
    return suffix_ok;
}

} // namespace veltaro
