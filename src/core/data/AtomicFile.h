#pragma once
// A file written under a unique temporary name beside its target and moved
// into place only once it is complete and on disk. Until commit() succeeds the
// target is untouched: an existing file keeps its bytes, and a failed or
// abandoned write leaves no temporary file behind.
#include <string>
#include <string_view>

namespace veltaro {

class AtomicFile {
public:
    // Creates the temporary file in the target's folder (a rename never crosses
    // file systems then). A target that is a symbolic link is written through:
    // the file it leads to is replaced, the link stays, and the temporary file
    // lies beside that file. An existing file that may not be written (no write
    // permission, or no write bit at all, which holds for root too) is refused
    // as the shell refuses it. Throws std::runtime_error naming the path and the OS cause.
    explicit AtomicFile(std::string target);
    // Removes the temporary file unless it was committed; never throws.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return target_; }
    // Writers that open the file by name themselves (the workbook library) write here.
    const std::string& temp_path() const { return temp_; }

    // Appends bytes at the end of what was written through this object.
    void write(std::string_view bytes);
    // Flushes the bytes to disk, closes the file and renames it over the target.
    void commit();

private:
    [[noreturn]] void fail(const std::string& path, int error_number) const;
    std::string target_;       // as given, for messages
    std::string destination_;  // the file that is replaced: the target with its links followed
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace veltaro
