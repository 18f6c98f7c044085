#include "core/data/TypeNormalization.h"

#include <cmath>

namespace veltaro {

namespace {

// One reading of a column's trimmed texts: the parsed values and how many parsed.
struct Reading {
    std::vector<double> values;
    std::vector<std::int64_t> ints;
    std::size_t valid = 0;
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

// The comma reading: every "." dropped, then every "," read as ".".
std::optional<ParsedNumber> parse_comma_reading(std::string_view t, std::string& scratch) {
    scratch.clear();
    for (char ch : t) {
        if (ch == '.') continue;
        scratch += ch == ',' ? '.' : ch;
    }
    return parse_number(scratch);
}

} // namespace

std::optional<Column> normalized_column(const Column& c) {
    if (!c.is_text()) return std::nullopt;
    std::size_t n = c.size();
    if (n == 0) return std::nullopt;
    Reading direct(n), comma(n);
    std::string scratch;
    for (std::size_t i = 0; i < n; ++i) {
        CellKind k = c.cell_kind(i);
        if (k == CellKind::Missing) { direct.all_whole = comma.all_whole = false; continue; }
        std::string_view t = trim(c.text_at(i));
        direct.take(i, parse_number(t));
        comma.take(i, parse_comma_reading(t, scratch));
    }
    // A NaN that was written as "nan" counts as missing, as it does everywhere else.
    double direct_share = double(direct.valid) / double(n);
    double comma_share = double(comma.valid) / double(n);
    if (direct_share >= 0.8 || comma_share >= 0.8) {
        return direct_share >= comma_share ? direct.column(c.name()) : comma.column(c.name());
    }
    return std::nullopt;
}

Dataset normalize_types(const Dataset& input) {
    Dataset out = input;
    for (std::size_t i = 0; i < input.column_count(); ++i) {
        if (auto col = normalized_column(input.column(i))) out = out.with_column(i, std::move(*col));
    }
    return out;
}

} // namespace veltaro
