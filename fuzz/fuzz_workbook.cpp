// Both workbook formats: the reader goes by the content, so the suffix does
// not steer it. A clean VeltaroError is an answer; anything else that escapes,
// a sanitizer report or a hang is a finding.
#include "FuzzFile.h"
#include "core/Error.h"
#include "core/data/ExcelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const veltaro::Translator t("en");
    // Tighter bounds than a desktop needs, so a compressed part that unpacks
    // to gigabytes is given up quickly instead of timing out every run.
    veltaro::WorkbookLimits limits;
    limits.max_streamed_part_bytes = 16ULL << 20;
    limits.max_small_part_bytes = 4ULL << 20;
    limits.max_sheet_cells = 1'000'000;
    try {
        veltaro::ExcelLoader::load_excel(veltaro::fuzz::write_input(data, size, ".xlsx"), t, limits);
    } catch (const veltaro::VeltaroError&) {
    }
    return 0;
}
