#include "core/data/xls/CompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <strings.h>

#include "core/data/RegularFile.h"

namespace veltaro::xls {

namespace {

struct Unref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T> using GPtr = std::unique_ptr<T, Unref>;

[[noreturn]] void fail(const std::string& what, GError* error) {
    std::string reason = what;
    if (error) {
        reason += ": ";
        reason += error->message;
        g_error_free(error);
    }
    throw std::runtime_error(reason);
}

// Names in a compound file compare without regard to case. Only streams
// count: a storage of the same name holds no workbook.
GPtr<GsfInput> find_stream(GsfInfile* root, const char* name) {
    const int children = gsf_infile_num_children(root);
    for (int i = 0; i < children; ++i) {
        const char* child = gsf_infile_name_by_index(root, i);
        if (!child || strcasecmp(child, name) != 0) continue;
        GPtr<GsfInput> input(gsf_infile_child_by_index(root, i));
        if (input && !(GSF_IS_INFILE(input.get()) && gsf_infile_num_children(GSF_INFILE(input.get())) >= 0))
            return input;
    }
    return nullptr;
}

// What the header of a compound file says about where its root directory
// entry lies, and the two sibling links of that entry.
constexpr std::size_t HEADER_BYTES = 512;
constexpr std::size_t SECTOR_SHIFT_AT = 0x1E;
constexpr std::size_t DIRECTORY_START_AT = 0x30;
constexpr std::size_t ENTRY_BYTES = 128;
constexpr std::size_t LEFT_SIBLING_AT = 0x44;
constexpr std::size_t RIGHT_SIBLING_AT = 0x48;
constexpr std::uint32_t NO_STREAM = 0xFFFFFFFF;

std::uint32_t little_endian_32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The offset of the root entry's sibling links in the file, where libgsf will
// look for them; nullopt when the header points nowhere libgsf would read.
std::optional<std::uint64_t> root_sibling_links_at(std::span<const std::uint8_t> header, std::uint64_t file_size) {
    if (header.size() < HEADER_BYTES) return std::nullopt;
    const unsigned shift = unsigned(header[SECTOR_SHIFT_AT]) | unsigned(header[SECTOR_SHIFT_AT + 1]) << 8;
    const bool sane_sectors = shift >= 6 && shift < 31;
    if (!sane_sectors) return std::nullopt;
    const std::uint64_t sector = std::uint64_t(1) << shift;
    const std::uint64_t entry = std::max<std::uint64_t>(HEADER_BYTES, sector) +
                                (std::uint64_t(little_endian_32(header.data() + DIRECTORY_START_AT)) << shift);
    if (entry + ENTRY_BYTES > file_size) return std::nullopt;
    return entry + LEFT_SIBLING_AT;
}

// The file as libgsf is to read it. libgsf 1.14.50 parses the siblings of the
// root directory entry as further roots and links them nowhere, so neither
// they nor what they hold are ever freed (ole_dirent_new without a parent).
// A valid file has none (both links NOSTREAM); a damaged one is handed over
// from memory with the two links cut, which gives the very tree libgsf builds
// from it, as libgsf never looks at what it parsed there. Any other file is
// read from the disk as it stands. Throws std::runtime_error.
GPtr<GsfInput> compound_file_input(const std::string& path, std::uint64_t max_bytes) {
    FileDescriptor file = open_regular_file(path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throw std::runtime_error(std::strerror(errno));
    const std::uint64_t size = std::uint64_t(info.st_size);
    auto read_at = [&](std::uint8_t* into, std::size_t bytes, std::uint64_t offset) {
        std::size_t got = 0;
        while (got < bytes) {
            const ssize_t n = ::pread(file.get(), into + got, bytes - got, off_t(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::runtime_error(std::strerror(errno));
            if (n == 0) break;
            got += std::size_t(n);
        }
        return got;
    };
    std::uint8_t header[HEADER_BYTES] = {};
    const std::size_t header_read = read_at(header, HEADER_BYTES, 0);
    const std::optional<std::uint64_t> links_at = root_sibling_links_at({header, header_read}, size);
    std::uint8_t links[8] = {};
    const bool root_has_siblings = links_at && read_at(links, 8, *links_at) == 8 &&
                                   (little_endian_32(links) != NO_STREAM ||
                                    little_endian_32(links + (RIGHT_SIBLING_AT - LEFT_SIBLING_AT)) != NO_STREAM);
    if (!root_has_siblings) {
        // The stream owns the FILE from here on (keep_open false) and closes it.
        GPtr<GsfInput> input(gsf_input_stdio_new_FILE(path.c_str(), file.into_stream(), FALSE));
        if (!input) throw std::runtime_error("the file cannot be opened");
        return input;
    }
    if (size > max_bytes) throw std::runtime_error("the compound file is damaged: its root entry has siblings");
    std::unique_ptr<guint8, decltype(&g_free)> bytes(static_cast<guint8*>(g_malloc(std::max<std::size_t>(size, 1))), g_free);
    if (read_at(bytes.get(), std::size_t(size), 0) != size) throw std::runtime_error("the file changed while it was read");
    for (std::uint64_t at = *links_at; at < *links_at + 8; ++at) bytes.get()[at] = 0xFF;
    // The input frees the bytes with g_free when it goes.
    GPtr<GsfInput> input(gsf_input_memory_new(bytes.release(), gsf_off_t(size), TRUE));
    if (!input) throw std::runtime_error("the file cannot be opened");
    return input;
}

} // namespace

std::vector<std::uint8_t> read_workbook_stream(const std::string& path, std::uint64_t max_bytes) {
    static const bool initialised = [] {
        gsf_init();
        // libgsf reports damaged containers on stderr as well as through its
        // return values; the program prints nothing, the reader reports the failure.
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                              [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        return true;
    }();
    (void)initialised;

    GError* error = nullptr;
    GPtr<GsfInput> file = compound_file_input(path, max_bytes);
    GPtr<GsfInfile> root(gsf_infile_msole_new(file.get(), &error));
    if (!root) fail("the compound file is damaged", error);

    GPtr<GsfInput> stream = find_stream(root.get(), "Workbook");
    if (!stream) stream = find_stream(root.get(), "Book");
    if (!stream) {
        // Office Open XML with a password is wrapped into a compound file.
        if (find_stream(root.get(), "EncryptedPackage"))
            throw std::runtime_error("the workbook is encrypted with a password; save it without one and open it again");
        throw std::runtime_error("the compound file holds no workbook stream");
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || std::uint64_t(size) > max_bytes)
        throw std::runtime_error("the workbook stream is larger than " + std::to_string(max_bytes) + " bytes");

    // Read in pieces so that memory grows only with data that is really there.
    std::vector<std::uint8_t> bytes;
    const std::size_t piece = 1 << 20;
    while (bytes.size() < std::size_t(size)) {
        const std::size_t n = std::min(piece, std::size_t(size) - bytes.size());
        const std::size_t at = bytes.size();
        bytes.resize(at + n);
        if (!gsf_input_read(stream.get(), n, bytes.data() + at))
            throw std::runtime_error("the workbook stream cannot be read at offset " + std::to_string(at) +
                                     ": the file is cut short or damaged");
    }
    return bytes;
}

} // namespace veltaro::xls
