#pragma once
// The OLE2 compound file around a legacy workbook: a small file system of
// streams in sectors, read with libgsf.
#include <cstdint>
#include <string>
#include <vector>

namespace veltaro::xls {

// The whole workbook stream ("Workbook" in BIFF8, "Book" in BIFF5). Throws
// std::runtime_error with the reason when the file is no compound file, is
// damaged, is encrypted, holds no workbook stream or one over max_bytes.
std::vector<std::uint8_t> read_workbook_stream(const std::string& path, std::uint64_t max_bytes);

} // namespace veltaro::xls
