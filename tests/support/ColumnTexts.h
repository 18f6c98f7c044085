#pragma once
// Columns read back as the texts a table shows, and checks on a table by column.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Dataset.h"

namespace veltaro::test {

// Each cell as the table shows it; a missing cell reads `missing`.
inline std::vector<std::string> cells_of(const Column& c, std::string_view missing = "<NA>") {
    std::vector<std::string> out;
    out.reserve(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) out.push_back(c.is_missing(i) ? std::string(missing) : format_cell(c, i));
    return out;
}

// One column a table should hold; no kind means any kind will do.
struct ExpectedColumn {
    const char* name;
    std::optional<Kind> kind;
    std::vector<std::string> cells; // missing cells as ""
};

inline void expect_columns(const Dataset& d, const std::vector<ExpectedColumn>& expected) {
    for (const ExpectedColumn& e : expected) {
        SCOPED_TRACE(e.name);
        const Column* c = d.find(e.name);
        if (c == nullptr) {
            ADD_FAILURE() << "no such column";
            continue;
        }
        if (e.kind) EXPECT_EQ(c->kind(), *e.kind);
        EXPECT_EQ(cells_of(*c, ""), e.cells);
    }
}

} // namespace veltaro::test
