#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

#include "core/data/RegularFile.h"

#include "core/data/workbook/Workbook.h"
#include "core/data/xls/XlsWorkbook.h"
#include "core/data/xlsx/XlsxWorkbook.h"

namespace veltaro {

namespace {

enum class Container { Zip, CompoundFile, BareBiff, Other };

// The container is told by its first bytes. A ZIP file starts with a local
// header ("PK\3\4") or, when empty, with the end record ("PK\5\6"). Excel 2.x
// to 4.0 wrote their records straight into the file, without a compound file:
// the first is a BOF record of 4 to 16 bytes.
Container sniff_container(const std::string& path) {
    FileDescriptor file = open_regular_file(path);
    unsigned char head[8] = {};
    std::size_t got = 0;
    while (got < sizeof head) {
        ssize_t n = ::read(file.get(), head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(std::strerror(errno));
        if (n == 0) break;
        got += std::size_t(n);
    }
    static const unsigned char compound_magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (got == 8 && std::memcmp(head, compound_magic, 8) == 0) return Container::CompoundFile;
    if (got >= 4 && head[0] == 'P' && head[1] == 'K') return Container::Zip;
    const bool early_bof = head[0] == 0x09 && (head[1] == 0x00 || head[1] == 0x02 || head[1] == 0x04);
    if (got >= 8 && early_bof && head[3] == 0 && head[2] >= 4 && head[2] <= 16) return Container::BareBiff;
    return Container::Other;
}

} // namespace

namespace {

// The container of a workbook that has a reader; the failure open_workbook
// promises for any other file.
Container readable_container(const std::string& path) {
    switch (Container c = sniff_container(path)) {
    case Container::Zip:
    case Container::CompoundFile: return c;
    case Container::BareBiff:
        // The only workbook format without a reader: Excel 4.0 and older.
        throw NoWorkbookReader("no reader for workbooks of Excel 4.0 and older");
    case Container::Other: break;
    }
    throw std::runtime_error("the file is not a workbook: it is neither a ZIP container (Office Open XML) "
                             "nor a compound file (legacy Excel)");
}

} // namespace

std::unique_ptr<Workbook> open_workbook(const std::string& path, const WorkbookLimits& limits) {
    if (readable_container(path) == Container::Zip) return std::make_unique<xlsx::XlsxWorkbook>(path, limits);
    return std::make_unique<xls::XlsWorkbook>(path, limits);
}

std::vector<std::string> workbook_sheet_names(const std::string& path, const WorkbookLimits& limits) {
    if (readable_container(path) == Container::Zip) return xlsx::XlsxWorkbook::list_sheets(path, limits);
    return xls::XlsWorkbook::list_sheets(path, limits);
}

} // namespace veltaro
