#pragma once
// Appends UTF-16 code units to a string as UTF-8. A surrogate pair may arrive
// in two calls; a lone surrogate becomes U+FFFD.
#include <string>

#include "core/data/TextEncoding.h"

namespace veltaro::xls {

class Utf8Appender {
public:
    explicit Utf8Appender(std::string& out) : out_(out) {}
    void push(char16_t unit) {
        if (pending_high_) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                code_point(0x10000 + ((char32_t(pending_high_) - 0xD800) << 10) + (unit - 0xDC00));
                pending_high_ = 0;
                return;
            }
            code_point(0xFFFD);
            pending_high_ = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) pending_high_ = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF) code_point(0xFFFD);
        else code_point(unit);
    }
    // Call once all units are in.
    void finish() {
        if (pending_high_) code_point(0xFFFD);
        pending_high_ = 0;
    }

private:
    void code_point(char32_t c) { append_utf8(out_, c); }

    std::string& out_;
    char16_t pending_high_ = 0;
};

} // namespace veltaro::xls
