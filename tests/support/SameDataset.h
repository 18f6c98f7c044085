#pragma once
// Whether two Datasets are the same value (see first_difference).
#include <gtest/gtest.h>

#include "support/DatasetDifference.h"

namespace veltaro::test {

inline void expect_same_dataset(const Dataset& a, const Dataset& b) {
    const std::optional<std::string> difference = first_difference(a, b);
    ASSERT_FALSE(difference) << *difference;
}

} // namespace veltaro::test
