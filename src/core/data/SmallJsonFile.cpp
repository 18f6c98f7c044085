/*
 * Loads a JSON document in three stages, open, bounded read and parse, and a stage that fails
 * leaves `doc` empty. Saving turns the whole document into text, hands it to AtomicFile in one
 * write, then commits. The two functions share no state.
 */
#include "core/data/SmallJsonFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "core/data/AtomicFile.h"
#include "core/data/RegularFile.h"

namespace veltaro {

SmallJsonRead read_small_json(const std::string& path, std::size_t max_bytes) {
    SmallJsonRead out;
    std::string bytes;
    try {
        FileDescriptor fd = open_regular_file(path);
        // One byte past the bound tells a file that is too large, whatever its size says.
        bytes.resize(max_bytes + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
            // A signal that interrupts the read is no failure; `got` is unchanged, so the same
            // read is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // `fault` already starts as Unreadable, so only the reason is set.
                out.reason = std::strerror(errno);
                return out;
            }
            if (n == 0) break;
            got += std::size_t(n);
        }
        // Cuts the unread zero bytes, which the parser would reject.
        bytes.resize(got);
    } catch (const FileOpenError& e) {
        out.reason = e.what();
        return out;
    }
    // With a bound of 10, a 25-byte file stops at 11 and is refused; exactly 10 passes.
    if (bytes.size() > max_bytes) {
        out.fault = SmallJsonFault::TooLarge;
        return out;
    }
    try {
        out.doc = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        out.fault = SmallJsonFault::NotJson;
        out.reason = e.what();
    }
    return out;
}

void write_json_atomically(const std::string& path, const nlohmann::ordered_json& doc) {
    // Taking `ec` keeps create_directories from throwing on a file system error.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A folder that cannot be made shows as the write's own failure below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    AtomicFile file(path);
    file.write(doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    file.commit();
}

} // namespace veltaro
