/*
 * Picks the follower by the kind that DataFileLoader reads from the path and hands it the same
 * four arguments either way; a workbook or unsupported file leaves the switch for a null pointer,
 * which callers must test for.
 */
#include "core/data/FileAppender.h"

#include "core/data/DataFileLoader.h"
#include "core/data/LogAppender.h"
#include "core/data/csv/CsvAppender.h"

namespace veltaro {

std::unique_ptr<FileAppender> make_file_appender(const std::string& path, const Dataset& data, const FileMeta& meta,
                                                 const FileIdentity& identity) {
    switch (DataFileLoader::kind_of(path)) {
    case DataFileLoader::FileKind::Csv: return std::make_unique<CsvAppender>(path, data, meta, identity);
    case DataFileLoader::FileKind::Log: return std::make_unique<LogAppender>(path, data, meta, identity);
    case DataFileLoader::FileKind::Workbook:
    case DataFileLoader::FileKind::Unsupported: break;
    }
    return nullptr;
}

} // namespace veltaro
