#include "core/data/WritePermission.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltaro {

bool may_write(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // AT_EACCESS: the effective user is the one that would write, as for open().
    const int wanted = S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;
    const bool permitted = ::faccessat(AT_FDCWD, path.c_str(), wanted, AT_EACCESS) == 0;
    const bool has_write_bit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return permitted && has_write_bit;
}

} // namespace veltaro
