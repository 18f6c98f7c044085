#pragma once
// A JETI-style telemetry text log: a title, the sensors' and channels'
// definitions, then three sensors reporting at different rates (Rx every
// 100 ms, MGPS every 200 ms, ESC every 500 ms, each with 0..3 ms of jitter, on
// distinct phases so the streams interleave) and events about every 45 s.
#include <cstdint>
#include <filesystem>

namespace veltaro::benchgen {

// Writes lines until `timestamps` distinct time stamps are reached. Returns
// the file's size; throws std::runtime_error when it cannot be written.
std::uintmax_t write_flight_log(const std::filesystem::path& path, std::int64_t timestamps, std::uint64_t seed);

} // namespace veltaro::benchgen
