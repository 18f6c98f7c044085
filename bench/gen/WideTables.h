#pragma once
// The wide measurement tables: one row of Signals per row of the file.
#include <cstdint>
#include <filesystem>

namespace veltaro::benchgen {

// German CSV: ";" separator, decimal commas, Datum (dd.mm.yyyy) and Uhrzeit
// (HH:MM:SS) texts, one row per second from 28.02.2024 20:00:00 (so it
// crosses midnight and 29.02.2024), Time_s and the eight measurements.
// With `recordings` above 1 the rows are that many recordings one after the
// other, each of them starting at the first row's date, clock and Time_s
// again (as a logger writes several runs into one file); the measurements
// go on. Returns the file's size; throws std::runtime_error when it cannot
// be written.
std::uintmax_t write_wide_csv(const std::filesystem::path& path, std::int64_t rows, std::uint64_t seed,
                              std::int64_t recordings = 1);

// The same measurements as "," / "." CSV with one ISO `timestamp` column and
// Time_s on a grid of 100 ms per row.
std::uintmax_t write_plain_csv(const std::filesystem::path& path, std::int64_t rows, std::uint64_t seed);

// The first `rows` rows of the wide data as a workbook: sheet "Messdaten",
// a date-time column "Zeit", Time_s and the measurements as numbers. The
// bytes depend only on the arguments (the creation time is fixed).
std::uintmax_t write_wide_xlsx(const std::filesystem::path& path, std::int64_t rows, std::uint64_t seed);

} // namespace veltaro::benchgen
