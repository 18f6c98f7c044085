#pragma once
// The tables the benchmarks work on, built in code in the shapes the readers give.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/data/Dataset.h"

namespace veltaro::bench {

// The time columns the log reader writes, one sample every 20 ms from 10:00:00:
// Time_ms, Time_s, Time_from_start_ms, Time_from_start_s, Time_rel and SampleIndex.
inline std::vector<Column> log_time_columns(std::size_t rows) {
    constexpr std::int64_t START_MS = 36'000'000, MS_PER_ROW = 20;
    std::vector<std::int64_t> time_ms(rows), from_start_ms(rows), sample_index(rows);
    std::vector<double> time_s(rows), from_start_s(rows);
    TextColumnBuilder rel;
    rel.reserve(rows, rows * 12);
    char buf[32];
    for (std::size_t i = 0; i < rows; ++i) {
        const std::int64_t rel_ms = std::int64_t(i) * MS_PER_ROW, ts = START_MS + rel_ms;
        time_ms[i] = ts;
        time_s[i] = double(ts) / 1000.0;
        from_start_ms[i] = rel_ms;
        from_start_s[i] = double(rel_ms) / 1000.0;
        sample_index[i] = std::int64_t(i) + 1;
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld", (long long)(rel_ms / 3'600'000),
                      (long long)(rel_ms / 60'000 % 60), (long long)(rel_ms / 1000 % 60), (long long)(rel_ms % 1000));
        rel.add_text(buf);
    }
    std::vector<Column> cols;
    cols.push_back(Column::integers("Time_ms", std::move(time_ms)));
    cols.push_back(Column::floats("Time_s", std::move(time_s)));
    cols.push_back(Column::integers("Time_from_start_ms", std::move(from_start_ms)));
    cols.push_back(Column::floats("Time_from_start_s", std::move(from_start_s)));
    cols.push_back(rel.finish("Time_rel"));
    cols.push_back(Column::integers("SampleIndex", std::move(sample_index)));
    return cols;
}

// A table shaped like the generated wide.csv as the CSV reader gives it: Datum
// texts, Uhrzeit times of day, Time_s and eight measurements, one row a second
// from 2024-02-28 20:00:00 (so the dates cross a leap day).
inline Dataset wide_dataset(std::size_t rows) {
    TextColumnBuilder date, time;
    date.reserve(rows, rows * 10);
    time.reserve(rows, rows * 8);
    std::vector<double> t(rows);
    std::vector<std::vector<double>> measures(8, std::vector<double>(rows));
    const DateTimeUs start = *make_datetime(2024, 2, 28, 20, 0, 0);
    for (std::size_t i = 0; i < rows; ++i) {
        DateTimeUs us = start + DateTimeUs(i) * US_PER_SECOND;
        date.add_text(format_datetime(us, "%d.%m.%Y"));
        time.add(CellKind::TimeOfDay, format_datetime(us, "%H:%M:%S"));
        t[i] = double(i);
        for (std::size_t m = 0; m < measures.size(); ++m) measures[m][i] = std::sin(double(i) * 1e-3 * double(m + 1)) * 10.0;
    }
    std::vector<Column> cols = {date.finish("Datum"), time.finish("Uhrzeit"), Column::floats("Time_s", std::move(t))};
    const char* names[] = {"Spannung (V)", "Strom (A)", "Höhe (m)", "Temp (°C)", "Drehzahl", "Gas (%)", "Lage X", "Lage Y"};
    for (std::size_t m = 0; m < measures.size(); ++m) cols.push_back(Column::floats(names[m], std::move(measures[m])));
    return Dataset(std::move(cols));
}

} // namespace veltaro::bench
