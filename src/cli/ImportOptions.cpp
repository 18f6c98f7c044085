/*
 * Turns the file-reading options of a command line into choices in an ImportSettings. A
 * subcommand's argument loop offers each argument to take_import_option first and handles it
 * itself only when the answer is false. Values are converted before they are stored, and
 * choose_once refuses a second value for the same setting, so bad input ends in a UsageError.
 */
#include "cli/ImportOptions.h"

#include <charconv>

#include "cli/Command.h"
#include "cli/DatasetJson.h"

namespace veltaro::cli {

namespace {

// A file is read one way: a second value would leave one of them unused.
template <class T>
void choose_once(ImportOption<T>& option, T value, const std::string& name) {
    if (option.by_user()) throw UsageError{name + " can be given once"};
    option.choose(std::move(value));
}

// `least` is the smallest value allowed, and the upper bound is MAX_IMPORT_ROW for both callers.
std::uint32_t row_count_value(const std::string& name, const std::string& text, std::uint32_t least) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be checked too:
    // "12abc" parses as 12 but leaves "abc". "-1" and numbers beyond 32 bits fail through ec.
    const bool whole = !text.empty() && ec == std::errc() && end == text.data() + text.size();
    if (!whole || value < least || value > MAX_IMPORT_ROW)
        throw UsageError{name + " takes a whole number from " + std::to_string(least) + " to " +
                         std::to_string(MAX_IMPORT_ROW)};
    return value;
}

} // namespace

bool take_import_option(const std::vector<std::string>& args, std::size_t& i, ImportSettings& settings) {
    // Kept as a copy of the option itself, since option_value moves i on to the value.
    const std::string name = args[i];
    if (name == "--sheet") {
        choose_once(settings.sheet, option_value(args, i), name);
    } else if (name == "--encoding") {
        const std::string text = option_value(args, i);
        auto encoding = encoding_from_name(text);
        if (!encoding) throw UsageError{"--encoding takes utf-8-sig, utf-8, cp1252 or latin1"};
        choose_once(settings.encoding, *encoding, name);
    } else if (name == "--separator") {
        auto separator = separator_from_text(option_value(args, i));
        if (!separator) throw UsageError{"--separator takes one character (no letter, digit, point or quote) or tab"};
        choose_once(settings.separator, *separator, name);
    } else if (name == "--decimal") {
        auto decimal = decimal_from_text(option_value(args, i));
        if (!decimal) throw UsageError{"--decimal takes . or ,"};
        choose_once(settings.decimal, *decimal, name);
    } else if (name == "--header-row") {
        // Header rows count from 1, whereas --skip accepts 0.
        choose_once(settings.header_row, row_count_value(name, option_value(args, i), 1), name);
    } else if (name == "--skip") {
        choose_once(settings.skip_rows, row_count_value(name, option_value(args, i), 0), name);
    } else {
        // Neither i nor settings has changed here, so the caller can try the same argument as
        // something else.
        return false;
    }
    return true;
}

} // namespace veltaro::cli
