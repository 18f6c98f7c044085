/*
 * Converts text columns to numeric ones by parsing each present cell up to twice, as written and
 * with the comma as decimal mark, and counting the successes. The dataset pass reads each column
 * from the unchanged input and puts a converted one in its place in the result. Counts are
 * measured against all rows, so missing cells lower the share.
 */
#include "core/data/TypeNormalization.h"

#include <cmath>

namespace veltaro {

namespace {

// One reading of a column's trimmed texts: the parsed values and how many parsed.
struct Reading {
    std::vector<double> values;
    std::vector<std::int64_t> ints;
    std::size_t valid = 0;
    // One cell without a whole number clears this for good; ints is used only while it holds,
    // since its filler zeros would pass for real values.
    bool all_whole = true;

    explicit Reading(std::size_t n) : values(n, std::nan("")), ints(n, 0) {}
    void take(std::size_t i, const std::optional<ParsedNumber>& p) {
        if (!p || std::isnan(p->value)) { all_whole = false; return; }
        values[i] = p->value;
        ++valid;
        if (p->whole) ints[i] = p->integer; else all_whole = false;
    }
    Column column(const std::string& name) {
        if (all_whole && valid == values.size()) return Column::integers(name, std::move(ints));
        return Column::floats(name, std::move(values));
    }
};

} // namespace

std::optional<ParsedNumber> comma_reading(std::string_view t, std::string& scratch) {
    bool has_point = t.find('.') != std::string_view::npos;
    if (has_point && parse_datetime(t)) return std::nullopt;
    scratch.clear();
    for (char ch : t) {
        // 1.234,5 becomes 1234.5, while 1,2,3 becomes 1.2.3, which parse_number refuses.
        if (ch == '.') continue;
        scratch += ch == ',' ? '.' : ch;
    }
    return parse_number(scratch);
}

bool reaches_normalize_share(std::size_t valid, std::size_t rows) {
    return rows > 0 && double(valid) / double(rows) >= 0.8;
}

NormalizedReading normalized_reading(std::size_t valid_direct, std::size_t valid_comma, std::size_t rows) {
    // Once either count reaches the share, the larger one does too, so the comparison below picks
    // a reading that qualifies: of 10 rows, 7 direct and 9 comma give Comma.
    if (!reaches_normalize_share(valid_direct, rows) && !reaches_normalize_share(valid_comma, rows))
        return NormalizedReading::None;
    // A tie goes to the direct reading.
    return valid_direct >= valid_comma ? NormalizedReading::Direct : NormalizedReading::Comma;
}

std::optional<Column> normalized_column(const Column& c, DecimalMark decimal) {
    if (!c.is_text()) return std::nullopt;
    std::size_t n = c.size();
    if (n == 0) return std::nullopt;
    Reading direct(n), comma(n);
    std::string scratch;
    for (std::size_t i = 0; i < n; ++i) {
        CellKind k = c.cell_kind(i);
        // A single gap makes the result floats, with NaN in this row.
        if (k == CellKind::Missing) { direct.all_whole = comma.all_whole = false; continue; }
        std::string_view t = trim(c.text_at(i));
        // A reading ruled out by the chosen mark keeps a count of 0 and so cannot win.
        if (decimal != DecimalMark::Comma) direct.take(i, parse_number(t));
        if (decimal != DecimalMark::Point) comma.take(i, comma_reading(t, scratch));
    }
    // A NaN that was written as "nan" counts as missing, as it does everywhere else.
    switch (normalized_reading(direct.valid, comma.valid, n)) {
    case NormalizedReading::Direct: return direct.column(c.name());
    case NormalizedReading::Comma: return comma.column(c.name());
    case NormalizedReading::None: break;
    }
    return std::nullopt;
}

Dataset normalize_types(const Dataset& input, const LoadControl& control, DecimalMark decimal) {
    Dataset out = input;
    const std::size_t n = input.column_count();
    for (std::size_t i = 0; i < n; ++i) {
        if (auto col = normalized_column(input.column(i), decimal)) out = out.with_column(i, std::move(*col));
        control.advance(double(i + 1) / double(n));
    }
    return out;
}

} // namespace veltaro
