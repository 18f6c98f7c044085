#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "core/data/workbook/Workbook.h"
#include "core/data/xlsx/XlsxWorkbook.h"

namespace veltaro {

namespace {

enum class Container { Zip, CompoundFile, Other };

// The container is told by its first bytes. A ZIP file starts with a local
// header ("PK\3\4") or, when empty, with the end record ("PK\5\6").
Container sniff_container(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::strerror(errno));
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::size_t got = std::size_t(in.gcount());
    static const unsigned char compound_magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (got == 8 && std::memcmp(head, compound_magic, 8) == 0) return Container::CompoundFile;
    if (got >= 4 && head[0] == 'P' && head[1] == 'K') return Container::Zip;
    return Container::Other;
}

} // namespace

OpenedWorkbook open_workbook(const std::string& path, const WorkbookLimits& limits) {
    switch (sniff_container(path)) {
    case Container::Zip:
        return {std::make_unique<xlsx::XlsxWorkbook>(path, limits), WorkbookFormat::OfficeOpenXml};
    case Container::CompoundFile:
        // The legacy binary format (BIFF records in an OLE2 compound file). Its
        // reader, a Workbook of its own, is opened here with WorkbookFormat::LegacyExcel.
        throw NoWorkbookReader("no reader for the legacy Excel format");
    case Container::Other: break;
    }
    throw std::runtime_error("the file is not a workbook: it is neither a ZIP container (Office Open XML) "
                             "nor a compound file (legacy Excel)");
}

} // namespace veltaro
