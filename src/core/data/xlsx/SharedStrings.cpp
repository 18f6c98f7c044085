/*
 * Streams the shared strings part into one character buffer with an end offset per text. An si
 * element opens an entry, t elements outside rPh let characters into current_, and the closing si
 * decodes the entry and appends it. Entries keep file order, since cells refer to them by
 * position.
 */
#include "core/data/xlsx/SharedStrings.h"

#include <cstdint>

#include "core/data/Values.h"
#include "core/data/workbook/WorkbookLimits.h"
#include "core/data/xlsx/SpreadsheetXml.h"

namespace veltaro::xlsx {

class SharedStringsHandler : public XmlHandler {
public:
    SharedStringsHandler(SharedStrings& table, std::uint64_t max_strings) : table_(table), max_strings_(max_strings) {}

    void start(std::string_view name, const char**) override {
        if (name == "si") { in_item_ = true; current_.clear(); }
        else if (name == "rPh") ++in_phonetic_;
        else if (name == "t" && in_item_ && in_phonetic_ == 0) in_text_ = true;
    }
    void end(std::string_view name) override {
        if (name == "t") in_text_ = false;
        else if (name == "rPh") --in_phonetic_;
        else if (name == "si" && in_item_) {
            // Checked before appending, so a table of exactly max_strings_ texts still passes.
            const bool beyond_limit = table_.ends_.size() >= max_strings_;
            if (beyond_limit)
                throw WorkbookLimitError("the shared strings table holds more than " +
                                         count_text(std::int64_t(max_strings_)) + " texts");
            // Decoded once the entry is complete, because expat may deliver one text in several
            // pieces and split an escape.
            decode_escapes(current_);
            // Guards the narrowing to 32 bits below, where the new end offset is stored.
            const bool beyond_offsets = table_.chars_.size() + current_.size() > UINT32_MAX;
            if (beyond_offsets) throw WorkbookLimitError("the shared strings table holds more than 4 GiB of text");
            table_.chars_.append(current_);
            // An empty entry also gets an end offset; without it every later index would shift.
            table_.ends_.push_back(std::uint32_t(table_.chars_.size()));
            in_item_ = false;
        }
    }
    void text(std::string_view chars) override {
        if (in_text_) current_.append(chars);
    }

private:
    SharedStrings& table_;
    std::uint64_t max_strings_;
    std::string current_;
    bool in_item_ = false, in_text_ = false;
    int in_phonetic_ = 0;
};

SharedStrings SharedStrings::read(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes,
                                  std::uint64_t max_strings) {
    SharedStrings table;
    if (part.empty() || !zip.contains(part)) return table;
    SharedStringsHandler handler(table, max_strings);
    parse_part(zip, part, max_bytes, handler);
    table.chars_.shrink_to_fit();
    return table;
}

} // namespace veltaro::xlsx
