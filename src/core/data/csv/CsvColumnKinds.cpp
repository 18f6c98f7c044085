/*
 * Gives a text column its CSV kind from all its cells: numbers come first, then true/false, else
 * the column is returned as it was. A first pass only tests the cells and stops once both readings
 * have failed; a second pass reads them again to build the typed values.
 */
#include "core/data/csv/CsvColumnKinds.h"

#include <cmath>

#include "core/data/TypeNormalization.h"

namespace veltaro {

std::optional<bool> bool_word(std::string_view field) {
    std::string_view t = trim(field);
    auto same = [](std::string_view a, std::string_view word) {
        if (a.size() != word.size()) return false;
        // Setting bit 0x20 turns 'T' (0x54) into 't' (0x74), so case is ignored; `word` must be
        // lowercase.
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] | 0x20) != word[i]) return false;
        return true;
    };
    if (same(t, "true")) return true;
    if (same(t, "false")) return false;
    return std::nullopt;
}

Column csv_typed_column(const Column& fields, DecimalMark decimal) {
    const std::size_t n = fields.size();
    if (n == 0 || !fields.is_text()) return fields;
    std::string scratch;
    // Any mark other than Comma reads the fields as written.
    auto number = [&](std::string_view t) {
        return decimal == DecimalMark::Comma ? comma_reading(trim(t), scratch) : parse_number(t);
    };
    bool all_numbers = true, all_whole = true, all_bools = true;
    for (std::size_t i = 0; i < n && (all_numbers || all_bools); ++i) {
        if (fields.cell_kind(i) == CellKind::Missing) {
            // A gap rules out integers and bools but not numbers: "1", missing, "3" become the
            // floats 1, NaN, 3. A column of only missing cells thus ends as all NaN.
            all_whole = all_bools = false;
            continue;
        }
        std::string_view t = fields.text_at(i);
        if (all_numbers) {
            auto p = number(t);
            if (!p) all_numbers = false;
            else if (!p->whole) all_whole = false;
        }
        if (all_bools && !bool_word(t)) all_bools = false;
    }
    if (all_numbers) {
        std::vector<std::int64_t> ints;
        std::vector<double> values;
        if (all_whole) ints.reserve(n); else values.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // All whole means none is missing, so every cell parses here.
            auto p = fields.cell_kind(i) == CellKind::Missing ? std::nullopt : number(fields.text_at(i));
            if (all_whole) ints.push_back(p.value_or(ParsedNumber{}).integer);
            else values.push_back(p ? p->value : std::nan(""));
        }
        return all_whole ? Column::integers(fields.name(), std::move(ints))
                         : Column::floats(fields.name(), std::move(values));
    }
    if (all_bools) {
        std::vector<std::uint8_t> values(n);
        // No cell is missing here and each passed bool_word(), so the dereference always has a
        // value.
        for (std::size_t i = 0; i < n; ++i) values[i] = *bool_word(fields.text_at(i));
        return Column::bools(fields.name(), std::move(values));
    }
    return fields;
}

} // namespace veltaro
