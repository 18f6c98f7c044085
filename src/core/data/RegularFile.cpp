#include "core/data/RegularFile.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltaro {

namespace {

[[noreturn]] void os_failure(int error_number) { throw FileOpenError(error_number, std::strerror(error_number)); }

// Refuses anything but a regular file, in the words the user reads.
void require_regular(mode_t mode) {
    if (S_ISREG(mode)) return;
    if (S_ISDIR(mode)) os_failure(EISDIR);
    const char* kind = S_ISFIFO(mode)  ? "a FIFO"
                       : S_ISCHR(mode) ? "a character device"
                       : S_ISBLK(mode) ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "of an unknown kind";
    throw FileOpenError(0, std::string("Not a regular file (") + kind + ")");
}

} // namespace

FileDescriptor::~FileDescriptor() {
    // Read-only: a failing close loses nothing, and retrying it after EINTR
    // could close a descriptor another thread has just been given.
    if (fd_ >= 0) ::close(fd_);
}

std::FILE* FileDescriptor::into_stream() {
    assert(fd_ >= 0);
    std::FILE* stream = ::fdopen(fd_, "rb");
    if (!stream) os_failure(errno);
    fd_ = -1;
    return stream;
}

FileDescriptor open_regular_file(const std::string& path) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) os_failure(errno);
    require_regular(before.st_mode);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) os_failure(errno);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) os_failure(errno);
    require_regular(opened.st_mode);
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) os_failure(errno);
    return file;
}

} // namespace veltaro
