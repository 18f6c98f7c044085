/*
 * Writes the benchmark's wide tables: a semicolon CSV that can hold several recordings, a comma
 * CSV on a 100 ms grid, and an Excel workbook. Each writer pulls one row at a time from a Signals
 * seeded by the caller, so row i carries the same measurements in all three for one seed. Only the
 * time columns differ, worked out from a shared start day and second. Output goes to a .part name
 * and takes its final name once complete.
 */
#include "WideTables.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "Signals.h"
#include "TextFile.h"

namespace veltaro::benchgen {

namespace {

using namespace std::chrono;

constexpr sys_days START_DAY = 2024y / February / 28;
// 72000, so one-second rows reach midnight at row 14400 and the date moves on to 29 February.
constexpr std::int64_t START_SECOND_OF_DAY = 20 * 3600;

// "HH:MM:SS" of every second of a day.
const std::vector<std::string>& clock_texts() {
    // Built on the first call and kept for the whole run, so a row looks its time up by second of
    // day: index 72000 gives "20:00:00".
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out(86400);
        char text[16];
        for (int s = 0; s < 86400; ++s) {
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
            out[std::size_t(s)] = text;
        }
        return out;
    }();
    return texts;
}

// The date text of the day `second` (counted from the start) falls on, in
// German or ISO order; the rows run forward, so one day's text is kept.
class DayTexts {
public:
    explicit DayTexts(bool german) : german_(german) {}
    // The reference is to the kept text, which the next call for another day overwrites, so use it
    // before asking again. Day 1 gives "29.02.2024" or "2024-02-29".
    const std::string& of_day(std::int64_t day) {
        if (day != day_) {
            const year_month_day d{START_DAY + days(day)};
            char text[16];
            const int y = int(d.year()), m = int(unsigned(d.month())), dd = int(unsigned(d.day()));
            if (german_) std::snprintf(text, sizeof text, "%02d.%02d.%04d", dd, m, y);
            else std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, dd);
            text_ = text;
            day_ = day;
        }
        return text_;
    }

private:
    bool german_;
    // No row asks for day -1, so the first call always builds a text.
    std::int64_t day_ = -1;
    std::string text_;
};

// Starts at 1 because element 0 is Time_s, which the callers write themselves. The separator goes
// before each value, so the line ends without one.
void put_measurements(TextFile& out, const MeasurementRow& row, char separator, char point) {
    for (std::size_t c = 1; c < row.size(); ++c) {
        out.put(separator);
        out.put_fixed(row[c], DECIMALS[c], point);
    }
}

std::string header(char separator, std::initializer_list<const char*> first) {
    std::string text;
    for (const char* name : first) text += std::string(name) + separator;
    for (const char* name : MEASURES) text += std::string(name) + separator;
    // Replaces the separator left after the last name.
    text.back() = '\n';
    return text;
}

} // namespace

std::uintmax_t write_wide_csv(const std::filesystem::path& path, std::int64_t rows, std::uint64_t seed,
                              std::int64_t recordings) {
    assert(rows >= 0 && recordings >= 1);
    // Rounded up, so the last recording may be shorter: 10 rows in 3 recordings give 4, 4 and 2.
    const std::int64_t per_recording = std::max<std::int64_t>((rows + recordings - 1) / recordings, 1);
    Signals signals(seed);
    DayTexts dates(true);
    const std::vector<std::string>& clock = clock_texts();
    TextFile out(path);
    out.put(header(';', {"Datum", "Uhrzeit", "Time_s"}));
    for (std::int64_t i = 0; i < rows; ++i) {
        const MeasurementRow row = signals.next_row();
        const std::int64_t recording_start = i - i % per_recording;
        // Every recording starts again at 20:00:00 on the start day. With 4 rows each, row 5
        // belongs to the one starting at row 4 and reads 20:00:01.
        const std::int64_t second = START_SECOND_OF_DAY + i - recording_start;
        out.put(dates.of_day(second / 86400));
        out.put(';');
        out.put(clock[std::size_t(second % 86400)]);
        out.put(';');
        // Time_s restarts with the recording but keeps its jitter: 5.037 in a recording starting
        // at row 4 becomes 1,037.
        out.put_fixed(row[0] - double(recording_start), DECIMALS[0], ',');
        put_measurements(out, row, ';', ',');
        out.put('\n');
    }
    // Without the commit, the destructor would delete the .part file.
    return out.commit();
}

std::uintmax_t write_plain_csv(const std::filesystem::path& path, std::int64_t rows, std::uint64_t seed) {
    assert(rows >= 0);
    Signals signals(seed);
    DayTexts dates(false);
    const std::vector<std::string>& clock = clock_texts();
    TextFile out(path);
    out.put(header(',', {"timestamp", "Time_s"}));
    char fraction[16];
    for (std::int64_t i = 0; i < rows; ++i) {
        const MeasurementRow row = signals.next_row(); // Time_s follows this file's own 100 ms grid
        const std::int64_t second = START_SECOND_OF_DAY + i / 10;
        out.put(dates.of_day(second / 86400));
        out.put(' ');
        out.put(clock[std::size_t(second % 86400)]);
        // Carries the comma that ends the timestamp field. Row 37 gives second 72003, ".700000,"
        // and then Time_s 3.700.
        std::snprintf(fraction, sizeof fraction, ".%06d,", int(i % 10) * 100000);
        out.put(fraction);
        out.put_fixed(round_to(double(i) * 0.1, 3), 3, '.');
        put_measurements(out, row, ',', '.');
        out.put('\n');
    }
    return out.commit();
}

std::uintmax_t write_wide_xlsx(const std::filesystem::path& path, std::int64_t rows, std::uint64_t seed) {
    assert(rows >= 0);
    const std::string part = path.string() + ".part";
    // One row in memory at a time; such a workbook holds inline strings.
    lxw_workbook_options options = {LXW_TRUE, nullptr, LXW_FALSE};
    lxw_workbook* wb = workbook_new_opt(part.c_str(), &options);
    if (!wb) throw std::runtime_error("cannot create " + part);
    lxw_doc_properties properties = {};
    // A fixed creation time; left unset, the library would enter the current time and equal seeds
    // would give differing files.
    properties.created = system_clock::to_time_t(START_DAY + seconds(START_SECOND_OF_DAY));
    workbook_set_properties(wb, &properties);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Messdaten");
    lxw_format* stamp = workbook_add_format(wb);
    format_set_num_format(stamp, "yyyy-mm-dd h:mm:ss");

    // The header must come first: in this mode a row is flushed once a later one begins and can't
    // be added to afterwards.
    worksheet_write_string(ws, 0, 0, "Zeit", nullptr);
    worksheet_write_string(ws, 0, 1, "Time_s", nullptr);
    for (std::size_t c = 0; c < MEASURES.size(); ++c) worksheet_write_string(ws, 0, lxw_col_t(c + 2), MEASURES[c], nullptr);

    // Excel's day numbers count from 1899-12-30.
    const double start_serial = double((START_DAY - sys_days(1899y / December / 30)).count()) +
                                double(START_SECOND_OF_DAY) / 86400.0;
    Signals signals(seed);
    for (std::int64_t i = 0; i < rows; ++i) {
        const MeasurementRow row = signals.next_row();
        const lxw_row_t r = lxw_row_t(i + 1);
        // A day is 1.0 in Excel's count, so a second is 1/86400: row 0 is about 45350.8333 and row
        // 14400 is 45351, midnight.
        worksheet_write_number(ws, r, 0, start_serial + double(i) / 86400.0, stamp);
        for (std::size_t c = 0; c < row.size(); ++c) worksheet_write_number(ws, r, lxw_col_t(c + 1), row[c], nullptr);
    }
    // Closing assembles the file and frees the workbook even on failure, so only the .part file is
    // left to remove.
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR) {
        std::remove(part.c_str());
        throw std::runtime_error("cannot write " + part + ": " + lxw_strerror(closed));
    }
    std::filesystem::rename(part, path);
    return std::filesystem::file_size(path);
}

} // namespace veltaro::benchgen
