// A clean VeltaroError is an answer; anything else that escapes, a sanitizer
// report or a hang is a finding.
#include "FuzzFile.h"
#include "core/Error.h"
#include "core/data/LogTextLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const veltaro::Translator t("en");
    try {
        veltaro::LogTextLoader::load_log(veltaro::fuzz::write_input(data, size, ".log"), t);
    } catch (const veltaro::VeltaroError&) {
    }
    return 0;
}
