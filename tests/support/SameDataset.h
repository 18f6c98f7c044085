#pragma once
// Whether two Datasets are the same value: names, labels, kinds and every cell
// (a text column's cell kinds too, floating-point values bit for bit).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "core/data/Dataset.h"

namespace veltaro::test {

inline void expect_same_dataset(const Dataset& a, const Dataset& b) {
    ASSERT_EQ(a.names(), b.names());
    ASSERT_EQ(a.labels(), b.labels());
    for (std::size_t c = 0; c < a.column_count(); ++c) {
        const Column& x = a.column(c);
        const Column& y = b.column(c);
        SCOPED_TRACE(x.name());
        ASSERT_EQ(x.kind(), y.kind());
        for (std::size_t r = 0; r < x.size(); ++r) {
            ASSERT_EQ(x.is_missing(r), y.is_missing(r)) << "row " << r;
            if (x.is_missing(r)) continue;
            if (x.is_text()) ASSERT_EQ(x.cell_kind(r), y.cell_kind(r)) << "row " << r;
            if (x.kind() == Kind::Float) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(x.float_values()[r]),
                          std::bit_cast<std::uint64_t>(y.float_values()[r]))
                    << "row " << r;
            } else {
                ASSERT_EQ(text_form(x, r), text_form(y, r)) << "row " << r;
            }
        }
    }
}

} // namespace veltaro::test
