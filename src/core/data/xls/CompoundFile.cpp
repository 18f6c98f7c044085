#include "core/data/xls/CompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>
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
    // The stream owns the FILE from here on (keep_open false) and closes it.
    GPtr<GsfInput> file(gsf_input_stdio_new_FILE(path.c_str(), open_regular_file(path).into_stream(), FALSE));
    if (!file) fail("the file cannot be opened", error);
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
