/*
 * Wraps a libzip handle for reading parts by name under a size limit. The constructor opens the
 * file and the destructor discards the handle. Both contains and stream find a part through
 * locate, and read is stream with a sink that collects the chunks. Failures are thrown as
 * exceptions, with a type of their own for a part over the limit.
 */
#include "core/data/xlsx/ZipArchive.h"

#include <zip.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/data/RegularFile.h"
#include "core/data/workbook/WorkbookLimits.h"

namespace veltaro::xlsx {

namespace {

struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Rounds down to whole units: 1572864 bytes give "1 MiB" and 1023 bytes give "0 KiB".
std::string size_text(std::uint64_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes >> 10) + " KiB";
}

} // namespace

ZipArchive::ZipArchive(const std::string& path) {
    FileDescriptor file = open_regular_file(path);
    int code = 0;
    // The archive takes the descriptor over once it is open; until then it is ours.
    archive_ = zip_fdopen(file.get(), ZIP_CHECKCONS, &code);
    if (archive_) file.release();
    if (!archive_) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The message belongs to the error object, so it is copied before zip_error_fini frees it.
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(reason);
    }
}

ZipArchive::~ZipArchive() {
    // A read-only archive has nothing to write back; discard never fails.
    if (archive_) zip_discard(archive_);
}

std::optional<std::uint64_t> ZipArchive::locate(std::string_view part) const {
    // libzip wants a null-terminated name, which a string_view does not promise.
    std::string name(part);
    zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    return std::uint64_t(index);
}

bool ZipArchive::contains(std::string_view part) const { return locate(part).has_value(); }

void ZipArchive::stream(std::string_view part, std::uint64_t max_bytes, const Sink& sink) const {
    auto index = locate(part);
    if (!index) throw std::runtime_error("part '" + std::string(part) + "' is missing");
    const std::string too_large = "part '" + std::string(part) + "' is larger than " + size_text(max_bytes) +
                                  " uncompressed";
    zip_stat_t st;
    zip_stat_init(&st);
    // A declared size over the limit refuses the part before anything is inflated. A missing or
    // smaller one decides nothing; the loop below counts for itself.
    if (zip_stat_index(archive_, *index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > max_bytes)
        throw WorkbookLimitError(too_large);

    // The entry is closed on every way out, including an exception thrown by sink.
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_, *index, 0));
    if (!file) throw std::runtime_error("part '" + std::string(part) + "': " + zip_strerror(archive_));
    std::vector<char> buffer(256 * 1024);
    std::uint64_t total = 0;
    for (;;) {
        zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0) throw std::runtime_error("part '" + std::string(part) + "': " + zip_file_strerror(file.get()));
        if (n == 0) break;
        total += std::uint64_t(n);
        // Checked before the chunk is handed on, so sink receives at most max_bytes in total; a
        // part of exactly that size passes.
        if (total > max_bytes) throw WorkbookLimitError(too_large);
        sink(buffer.data(), std::size_t(n));
    }
}

// On failure the bytes collected so far are dropped with the exception.
std::string ZipArchive::read(std::string_view part, std::uint64_t max_bytes) const {
    std::string out;
    stream(part, max_bytes, [&](const char* data, std::size_t size) { out.append(data, size); });
    return out;
}

} // namespace veltaro::xlsx
