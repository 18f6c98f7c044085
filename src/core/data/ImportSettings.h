#pragma once
// How a file is read when the readers' own detection guesses wrong: the user's
// choices for a CSV file (encoding, separator, decimal mark, header line,
// lines to skip) and for a workbook (sheet, header row). Each option remembers
// whether the user set it or it was detected, so that a detected value never
// passes for the user's choice, and a re-read of the file detects it afresh.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/DecimalMark.h"
#include "core/data/FileMeta.h"
#include "core/data/TextEncoding.h"
#include "core/i18n/Translator.h"

namespace veltaro {

template <class T>
class ImportOption {
public:
    ImportOption() = default;
    explicit ImportOption(T detected) : value_(std::move(detected)) {}

    // The user's choice; detection leaves it alone from now on.
    void choose(T value) {
        value_ = std::move(value);
        by_user_ = true;
    }
    // What detection found; ignored once the user has chosen.
    void detect(T value) {
        if (!by_user_) value_ = std::move(value);
    }
    bool by_user() const { return by_user_; }
    const T& value() const { return value_; }
    std::optional<T> user_value() const { return by_user_ ? std::optional<T>(value_) : std::nullopt; }

    bool operator==(const ImportOption&) const = default;

private:
    T value_{};
    bool by_user_ = false;
};

// The highest header row and the most lines to skip a user can ask for: far
// beyond any file's preamble, small enough to count in 32 bits.
inline constexpr std::uint32_t MAX_IMPORT_ROW = 1'000'000'000;

struct ImportSettings {
    // CSV: the encoding that reads the file; detected by trying them in turn.
    ImportOption<TextEncoding> encoding{TextEncoding::Utf8Sig};
    // CSV: the field separator; detected from the text from the header line on.
    ImportOption<char> separator{','};
    ImportOption<DecimalMark> decimal{DecimalMark::Either};
    // The line (CSV) or sheet row (workbook) that names the columns, counted
    // from 1; every line or row above it is left out.
    ImportOption<std::uint32_t> header_row{1};
    // CSV: lines right after the header line left out (a line of units).
    ImportOption<std::uint32_t> skip_rows{0};
    // Workbook: the sheet read; detected as the first usable one.
    ImportOption<std::string> sheet;

    // Whether the user chose how the file's rows are read: any option but the
    // sheet, which the data overview names on a line of its own anyway.
    bool any_by_user() const;

    bool operator==(const ImportSettings&) const = default;
};

// The separator a user names: one ASCII character that cannot be part of a
// number or a quoted field (no letter, digit, point, quote or line break), or
// "tab" for the TAB character. None for anything else.
std::optional<char> separator_from_text(std::string_view text);
// "." or ",", as a user names them; none for anything else.
std::optional<DecimalMark> decimal_from_text(std::string_view text);
// "." or "," for a chosen mark, "" for Either.
std::string_view decimal_text(DecimalMark mark);

// Adds the options the user chose (the sheet aside) to a reader's FileMeta,
// under the key "import_settings", as "name=value" items in a fixed order
// (encoding, separator, decimal, header_row, skip_rows). Adds nothing when the
// user chose none, so that such a FileMeta is exactly the reader's own.
void record_user_settings(FileMeta& meta, const ImportSettings& used);
// The options that record_user_settings wrote into `meta`, chosen as the user
// chose them, every other one at its default; items it cannot read are passed
// over (a FileMeta the history rebuilt has none).
ImportSettings user_settings_of(const FileMeta& meta);
// The settings a read used, as its FileMeta says: the user's choices as
// user_settings_of() gives them, the encoding, separator and sheet it
// detected where the user chose none (as far as FileMeta names them).
ImportSettings read_settings_of(const FileMeta& meta);
// The recorded options in the user's words ("Trennzeichen: \";\", Kopfzeile: 2"),
// for the data overview; "" when `meta` records none.
std::string user_settings_text(const FileMeta& meta, const Translator& t);

} // namespace veltaro
