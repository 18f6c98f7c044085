/*
 * Converts code page bytes to UTF-8 with one iconv converter that the constructor opens,
 * append_utf8 reuses and Closer closes.
 */
#include "core/data/xls/CodePage.h"

#include <iconv.h>

#include <cerrno>

#include <algorithm>
#include <string>

namespace veltaro::xls {

namespace {

std::string iconv_name(std::uint16_t id) {
    switch (id) {
    case 367: return "ASCII";
    case 10000:
    case 32768: return "MACINTOSH";
    case 32769: return "CP1252";
    default: return "CP" + std::to_string(id);
    }
}

void* open_converter(const std::string& from) {
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    // iconv_open reports failure as -1, turned into null here so that the caller and unique_ptr
    // see no handle.
    return cd == iconv_t(-1) ? nullptr : cd;
}

} // namespace

void CodePage::Closer::operator()(void* handle) const { iconv_close(iconv_t(handle)); }

CodePage::CodePage(std::uint16_t id) {
    void* cd = open_converter(iconv_name(id));
    if (!cd) cd = open_converter("CP1252");
    converter_.reset(cd);
}

void CodePage::append_utf8(std::string_view bytes, std::string& out) const {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }) || !converter_) {
        out.append(bytes);
        return;
    }
    iconv_t cd = iconv_t(converter_.get());
    // The converter is shared by all calls, so its state is reset before each text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char buffer[1024];
    while (in_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        std::size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
        out.append(buffer, std::size_t(dst - buffer));
        // E2BIG only means that the 1024-byte buffer is full, and the loop goes on with the rest.
        // After another error one input byte is replaced and passed over, which keeps the loop
        // moving.
        if (r == std::size_t(-1) && errno != E2BIG) {
            out.append("\xEF\xBF\xBD");
            ++in;
            --in_left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

} // namespace veltaro::xls
