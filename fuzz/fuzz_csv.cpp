// A clean VeltaroError is an answer; anything else that escapes, a sanitizer
// report or a hang is a finding.
#include "FuzzFile.h"
#include "core/Error.h"
#include "core/data/CSVLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const veltaro::Translator t("en");
    try {
        veltaro::CSVLoader::load_csv(veltaro::fuzz::write_input(data, size, ".csv"), t);
    } catch (const veltaro::VeltaroError&) {
    }
    return 0;
}
