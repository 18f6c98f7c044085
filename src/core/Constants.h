#pragma once
// Limits and defaults of the application; there is no configuration file.
#include <array>
#include <string_view>

namespace veltaro {

inline constexpr std::string_view APP_TITLE = "Veltaro";
inline constexpr int DEFAULT_TRANSPOSE_POINTS = 200;
inline constexpr int DEFAULT_TRANSPOSE_STEP_SECONDS = 10;
inline constexpr std::array<int, 9> TRANSPOSE_SECONDS_OPTIONS = {1, 2, 10, 15, 30, 60, 120, 300, 600};
inline constexpr std::string_view Y_LIST_PAD_PREFIX = "   ";

// The two range sentinels. They hold a control character, so no range
// description (two limits joined by " bis ") can ever equal one.
inline constexpr std::string_view FULL_RANGE_TOKEN = "\x01full-range";
inline constexpr std::string_view INVALID_RANGE_TOKEN = "\x01invalid-range";

} // namespace veltaro
