#pragma once
// Whether a file or folder may be changed, decided as a user expects it: the
// shell's ">" refuses a file its user may not write.
#include <string>

namespace veltaro {

// Whether this process may change what is at `path` (a file, or a folder's
// entries): the effective user is permitted to write it, and its mode has at
// least one write bit. Root passes every permission check, yet a file or folder
// without a single write bit was made read-only on purpose, and the program
// leaves it so for root too. False when nothing is at `path`; never throws.
bool may_write(const std::string& path);

} // namespace veltaro
