#pragma once
// A layout as a small JSON document. Layouts come from other people, so a
// file is read defensively: its size is bounded, every entry is checked, and
// whatever is wrong with it ends in one clear message, never in a crash. No
// name in a layout ever chooses a path: the user picks the file.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/i18n/Translator.h"
#include "core/layout/Layout.h"

namespace veltaro {

// Far above any view a person lays out; beyond it a file is refused, not read.
inline constexpr std::size_t LAYOUT_MAX_BYTES = 1 << 20;
inline constexpr std::size_t LAYOUT_MAX_PANES = 32;
inline constexpr std::size_t LAYOUT_MAX_CURVES = 1000;
inline constexpr std::size_t LAYOUT_MAX_CHANNELS = 1000;
inline constexpr std::size_t LAYOUT_MAX_RUNS = 1000;

// The folder the window keeps layouts in: layouts/ in the folder of the history at `db_path`.
std::string layouts_folder_beside(const std::string& db_path);

// The document of `layout` (indented JSON, ending in a newline).
std::string layout_json(const Layout& layout);

// The layout in `bytes`. Fails with a VeltaroError (layout_unreadable, naming
// `path` and what is wrong: not JSON, not a layout, which entry is invalid)
// when it is no layout this program can apply. Unknown entries are passed over.
Layout parse_layout(std::string_view bytes, const std::string& path, const Translator& t);

// Reads the layout at `path`, at most LAYOUT_MAX_BYTES; fails as parse_layout
// does, and for a file that cannot be read or is too large.
Layout read_layout_file(const std::string& path, const Translator& t);

// Writes `layout` to `path` (its folder made when missing), replacing the
// file whole or leaving it as it was. Fails with a VeltaroError (layout_save_failed).
void write_layout_file(const std::string& path, const Layout& layout, const Translator& t);

} // namespace veltaro
