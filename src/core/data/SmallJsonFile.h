#pragma once
// The small JSON documents the program keeps beside the history or reads from
// the user (recent files, layouts): read with a size bound, so a wrong or
// hostile file cannot make the program take much memory, and written whole
// or not at all.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace veltaro {

// Why a document could not be read.
enum class SmallJsonFault { TooLarge, Unreadable, NotJson };

struct SmallJsonRead {
    std::optional<nlohmann::json> doc;  // the document when it was read
    SmallJsonFault fault = SmallJsonFault::Unreadable;
    std::string reason;  // the system's reason for Unreadable, the parser's for NotJson; English
};

// Reads the JSON document in the regular file at `path`, of at most
// `max_bytes`; a longer file is TooLarge without reading past the bound, a
// path that is missing, not a regular file or fails to read is Unreadable.
// Never throws for the file's content.
SmallJsonRead read_small_json(const std::string& path, std::size_t max_bytes);

// Writes `doc` (indented, a newline at the end) to `path` through AtomicFile,
// creating its folder when missing: the file is replaced whole or left as it
// was. Text that is not UTF-8 is written with replacement characters. Throws
// std::runtime_error naming the path and the cause.
void write_json_atomically(const std::string& path, const nlohmann::ordered_json& doc);

} // namespace veltaro
