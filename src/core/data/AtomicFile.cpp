#include "core/data/AtomicFile.h"

#include "core/data/WritePermission.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace veltaro {

namespace {
std::string folder_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
std::string name_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path ends at when its last part is a symbolic link (followed
// link by link, a relative one from the link's own folder): renaming over the
// link would replace it with a plain file and leave the file it names as it
// was. A path that is no link, or does not exist yet, is its own destination;
// a link to a file not there yet makes that file.
std::string destination_of(const std::string& path) {
    constexpr int MAX_LINKS = 40; // as the kernel allows when it follows links itself
    std::string at = path;
    for (int followed = 0; followed < MAX_LINKS; ++followed) {
        char link[PATH_MAX];
        ssize_t n = ::readlink(at.c_str(), link, sizeof link);
        if (n < 0) {
            if (errno == EINVAL || errno == ENOENT) return at;
            throw std::runtime_error(path + ": " + std::strerror(errno));
        }
        if (std::size_t(n) == sizeof link) throw std::runtime_error(path + ": " + std::strerror(ENAMETOOLONG));
        std::string next(link, std::size_t(n));
        at = next.front() == '/' ? next : folder_of(at) + "/" + next;
    }
    throw std::runtime_error(path + ": " + std::strerror(ELOOP));
}
} // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)), destination_(destination_of(target_)) {
    // The shell's ">" refuses a file its user may not write; so does an export.
    struct stat existing {};
    const bool read_only_target = ::stat(destination_.c_str(), &existing) == 0 && !may_write(destination_);
    if (read_only_target) fail(target_, EACCES);
    std::string folder = folder_of(destination_);
    std::random_device entropy;
    std::mt19937_64 pick((std::uint64_t(entropy()) << 32) ^ entropy() ^ std::uint64_t(::getpid()));
    // O_EXCL makes the name ours alone; a clash with another writer just draws again.
    // The mode 0666 lets the umask decide, as for any file the user creates.
    // The target's name is cut so that a name near the file system's limit still
    // leaves room for the temporary suffix.
    std::string stem = name_of(destination_).substr(0, 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/." + stem + "." + std::to_string(pick() % 1'000'000'000) + ".tmp";
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(candidate);
            return;
        }
        if (errno != EEXIST) fail(target_, errno);
    }
    fail(target_, EEXIST);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFile::fail(const std::string& path, int error_number) const {
    throw std::runtime_error(path + ": " + std::strerror(error_number));
}

void AtomicFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(target_, errno);
        }
        bytes.remove_prefix(std::size_t(n));
    }
}

void AtomicFile::commit() {
    // An existing target keeps its permissions across the replacement.
    struct stat old {};
    if (::stat(destination_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
    if (::fsync(fd_) != 0) fail(target_, errno);
    int fd = fd_;
    fd_ = -1;
    // A failing close can report a lost write (NFS, quotas): that is a failed export.
    if (::close(fd) != 0) fail(target_, errno);
    if (::rename(temp_.c_str(), destination_.c_str()) != 0) fail(target_, errno);
    committed_ = true;
    // The rename itself reaches the disk with the folder; a failure here loses nothing written.
    int dir = ::open(folder_of(destination_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace veltaro
