#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltaro {

// Named values for a text's {name} placeholders, already as text (counts that
// want thousands separators are passed through count_text by the caller).
using TrArgs = std::vector<std::pair<std::string, std::string>>;

// The translation function: a key in, the text in the current language out,
// falling back to German and then to the key itself. Never fails.
class Translator {
public:
    explicit Translator(std::string language_code = "de") : language_code_(std::move(language_code)) {}
    const std::string& language_code() const { return language_code_; }
    void set_language_code(std::string code) { language_code_ = std::move(code); }

    // Without values the text comes back as it stands, placeholders included.
    // With values every placeholder must have one, else the text comes back
    // unformatted; values the text does not mention are ignored.
    std::string tr(std::string_view key, const TrArgs& values = {}) const;

private:
    std::string language_code_;
};

// Fills {name} placeholders; nullopt-like failure is signalled by returning false.
bool fill_placeholders(std::string_view text, const TrArgs& values, std::string& out);

// The display text of an active range: the sentinels (or an empty text) become
// the short texts of the catalogue, a range description is shown unchanged.
std::string range_text(const Translator& t, std::string_view range);

} // namespace veltaro
