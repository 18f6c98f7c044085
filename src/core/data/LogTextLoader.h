#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/FileMeta.h"
#include "core/data/LoadControl.h"
#include "core/data/TextEncoding.h"
#include "core/i18n/Translator.h"

namespace veltaro {

// Reads JETI telemetry logs: ";"-separated lines of millisecond time stamps,
// sensor ids and value groups, after definition lines that name the devices and
// their channels. One row per time stamp, fixed time columns first, then an
// Event column (when the log has events) and one column per sensor channel,
// forward-filled between reports. Stateless: every call reads the file once.
class LogTextLoader {
public:
    static constexpr const auto& ENCODINGS = veltaro::ENCODINGS;

    struct Text {
        std::string text;
        std::string encoding;
    };

    // Throws VeltaroError with the user's message when the file cannot be read,
    // does not look like a log, or holds no data line; LoadCancelled when
    // `control`'s flag was set.
    static LoadedFile load_log(const std::string& path, const Translator& t, const LoadControl& control = {});

    // The whole file decoded with the first encoding that accepts it.
    static Text _read_text(const std::string& path, const Translator& t);
    // Scores the first 80 non-empty lines; a log scores at least 8.
    static bool _looks_like_supported_log(std::string_view text);
    // Unsigned 32-bit telemetry words back to their signed meaning.
    static std::int64_t _to_signed_32(std::int64_t value);
    // "HH:MM:SS.mmm", hours at least two digits and unbounded; negatives as 0.
    static std::string _format_relative_time(std::int64_t ms);
    // "sensor | channel (unit)", without the unit part for "", "-" and "---".
    static std::string _build_column_name(std::string_view sensor, std::string_view channel, std::string_view unit);
};

} // namespace veltaro
