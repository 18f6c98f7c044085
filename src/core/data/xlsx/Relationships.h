#pragma once
// The relationships of a package part: which parts it points to, by id and type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/xlsx/ZipArchive.h"

namespace veltaro::xlsx {

struct Relationship {
    std::string id;
    // The last segment of the type URI ("worksheet", "officeDocument"), so the
    // transitional and the strict namespaces read alike.
    std::string type;
    // The target as a part name inside the archive (no leading "/").
    std::string part;
};

// The relationships of source_part ("" for the package itself). A part without
// a relationships part has none; external targets are left out.
std::vector<Relationship> read_relationships(const ZipArchive& zip, std::string_view source_part,
                                             std::uint64_t max_bytes);

// A target relative to the folder of source_part, or absolute from the package
// root when it starts with "/"; "." and ".." segments and %XX escapes resolved.
std::string resolve_target(std::string_view source_part, std::string_view target);

} // namespace veltaro::xlsx
