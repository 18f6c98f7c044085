#pragma once
// Whether two Datasets are the same value: names, labels, kinds and every cell
// (a text column's cell kinds too, floating-point values bit for bit). Plain
// C++, so that the fuzz targets compare with the same rule as the tests.
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "core/data/Dataset.h"

namespace veltaro::test {

// The first difference found, in words; nullopt when there is none.
inline std::optional<std::string> first_difference(const Dataset& a, const Dataset& b) {
    if (a.names() != b.names()) return "the column names differ";
    if (a.labels() != b.labels()) return "the row labels differ";
    for (std::size_t c = 0; c < a.column_count(); ++c) {
        const Column& x = a.column(c);
        const Column& y = b.column(c);
        const std::string where = "column '" + x.name() + "'";
        if (x.kind() != y.kind()) return where + ": the kinds differ";
        for (std::size_t r = 0; r < x.size(); ++r) {
            const std::string cell = where + ", row " + std::to_string(r);
            if (x.is_missing(r) != y.is_missing(r)) return cell + ": missing in one only";
            if (x.is_missing(r)) continue;
            if (x.is_text() && x.cell_kind(r) != y.cell_kind(r)) return cell + ": the cell kinds differ";
            const bool same = x.kind() == Kind::Float ? std::bit_cast<std::uint64_t>(x.float_values()[r]) ==
                                                            std::bit_cast<std::uint64_t>(y.float_values()[r])
                                                      : text_form(x, r) == text_form(y, r);
            if (!same) return cell + ": '" + text_form(x, r).value_or("") + "' against '" + text_form(y, r).value_or("") + "'";
        }
    }
    return std::nullopt;
}

} // namespace veltaro::test
