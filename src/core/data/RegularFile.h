#pragma once
// Opening a file that a reader is about to read. Only regular files are read:
// a FIFO would block the open (or the first read) for as long as no writer
// comes, and a device such as /dev/zero or /dev/urandom never ends. Those fail
// at once with a reason instead.
#include <cstdio>
#include <stdexcept>
#include <string>

namespace veltaro {

// The path cannot be opened for reading. what() is the reason alone, without
// the path, so each reader can lay out its message its own way.
class FileOpenError : public std::runtime_error {
public:
    FileOpenError(int error_number, const std::string& reason)
        : std::runtime_error(reason), error_number_(error_number) {}
    // The errno of the failing call (EISDIR for a directory); 0 when the path
    // names something that is neither a regular file nor a directory.
    int error_number() const { return error_number_; }

private:
    int error_number_;
};

// An open file descriptor, closed when the holder goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Hands the descriptor over; the holder no longer closes it.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // The descriptor as a stdio stream ("rb") that owns it from now on.
    // Throws FileOpenError when no stream can be made (out of memory).
    std::FILE* into_stream();

private:
    int fd_;
};

// Opens `path` read-only when it names a regular file (symbolic links are
// followed). The type is checked before opening, so no device is ever opened,
// and again on the open descriptor; the open itself does not wait, so a FIFO
// put in place between the two checks cannot block it. The descriptor is
// blocking again when returned. Throws FileOpenError otherwise.
FileDescriptor open_regular_file(const std::string& path);

} // namespace veltaro
