#pragma once
// The code page of a BIFF5 workbook, in which its texts are stored one byte
// per character (BIFF8 stores them as Unicode).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace veltaro::xls {

class CodePage {
public:
    // A code page the system cannot convert is read as Windows-1252, the one
    // almost every such workbook uses.
    explicit CodePage(std::uint16_t id = 1252);
    // Bytes the code page has no character for become U+FFFD.
    void append_utf8(std::string_view bytes, std::string& out) const;

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> converter_;
};

} // namespace veltaro::xls
