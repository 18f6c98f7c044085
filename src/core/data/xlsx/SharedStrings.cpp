#include "core/data/xlsx/SharedStrings.h"

#include "core/data/xlsx/SpreadsheetXml.h"

namespace veltaro::xlsx {

class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(SharedStrings& table) : table_(table) {}

    void start(std::string_view name, const char**) override {
        if (name == "si") { in_item_ = true; current_.clear(); }
        else if (name == "rPh") ++in_phonetic_;
        else if (name == "t" && in_item_ && in_phonetic_ == 0) in_text_ = true;
    }
    void end(std::string_view name) override {
        if (name == "t") in_text_ = false;
        else if (name == "rPh") --in_phonetic_;
        else if (name == "si" && in_item_) {
            decode_escapes(current_);
            table_.chars_.append(current_);
            table_.ends_.push_back(table_.chars_.size());
            in_item_ = false;
        }
    }
    void text(std::string_view chars) override {
        if (in_text_) current_.append(chars);
    }

private:
    SharedStrings& table_;
    std::string current_;
    bool in_item_ = false, in_text_ = false;
    int in_phonetic_ = 0;
};

SharedStrings SharedStrings::read(const ZipArchive& zip, std::string_view part, std::uint64_t max_bytes) {
    SharedStrings table;
    if (part.empty() || !zip.contains(part)) return table;
    SharedStringsHandler handler(table);
    parse_part(zip, part, max_bytes, handler);
    table.chars_.shrink_to_fit();
    return table;
}

} // namespace veltaro::xlsx
