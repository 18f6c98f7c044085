#pragma once
// Small Datasets built in code for the core tests.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/Dataset.h"

namespace veltaro::test {

// A text column; nullopt cells are missing.
inline Column text_column(std::string name, const std::vector<std::optional<std::string>>& cells) {
    TextColumnBuilder b;
    for (auto& c : cells) {
        if (c) b.add_text(*c);
        else b.add_missing();
    }
    return b.finish(std::move(name));
}

inline std::shared_ptr<const Dataset> shared(std::vector<Column> columns, std::vector<std::int64_t> labels = {}) {
    return std::make_shared<const Dataset>(std::move(columns), std::move(labels));
}

} // namespace veltaro::test
