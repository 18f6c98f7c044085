#include "core/data/FastDateTime.h"

namespace veltaro {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads p[0] and p[1] without a bounds check, so the caller must know both exist.
bool two_digits(const char* p, unsigned& out) {
    if (!is_digit(p[0]) || !is_digit(p[1])) return false;
    out = unsigned(p[0] - '0') * 10 + unsigned(p[1] - '0');
    return true;
}

constexpr std::size_t DATE_CHARS = 10;        // "DD.MM.YYYY", "YYYY-MM-DD"
constexpr std::size_t MINUTES_CHARS = 16;     // date, " HH:MM"
constexpr std::size_t SECONDS_CHARS = 19;     // date, " HH:MM:SS"

struct FastDate {
    bool iso = false;
    unsigned day = 0, month = 0, year = 0;
};

// The DATE_CHARS at p as one of the date layouts.
std::optional<FastDate> fast_date(const char* p) {
    FastDate d;
    unsigned century = 0, year_in_century = 0;
    const bool german = p[2] == '.' && p[5] == '.';
    d.iso = (p[4] == '-' || p[4] == '/') && p[7] == p[4];
    bool read = false;
    if (german)
        read = two_digits(p, d.day) && two_digits(p + 3, d.month) && two_digits(p + 6, century) &&
               two_digits(p + 8, year_in_century);
    else if (d.iso)
        read = two_digits(p, century) && two_digits(p + 2, year_in_century) && two_digits(p + 5, d.month) &&
               two_digits(p + 8, d.day);
    if (!read) return std::nullopt;
    d.year = century * 100 + year_in_century;
    return d;
}

struct FastTime {
    unsigned hour = 0, minute = 0, second = 0;
};

// "HH:MM" or "HH:MM:SS", `chars` (5 or 8) long, at p.
std::optional<FastTime> fast_time(const char* p, std::size_t chars) {
    FastTime t;
    const bool read = two_digits(p, t.hour) && p[2] == ':' && two_digits(p + 3, t.minute) &&
                      (chars == MINUTES_CHARS - DATE_CHARS - 1 || (p[5] == ':' && two_digits(p + 6, t.second)));
    return read ? std::optional<FastTime>(t) : std::nullopt;
}

// Digits at both ends leave nothing to trim, and these layouts carry no
// fraction and no zone: the grammar would reach this very call.
std::optional<DateTimeUs> fast_datetime(const FastDate& d, const FastTime& t) {
    return make_datetime(int(d.year), d.month, d.day, t.hour, t.minute, t.second);
}

} // namespace

std::optional<DateTimeUs> fast_parse_datetime(std::string_view text) {
    const std::size_t n = text.size();
    if (n != DATE_CHARS && n != MINUTES_CHARS && n != SECONDS_CHARS) return parse_datetime(text);
    const char* p = text.data();
    const std::optional<FastDate> date = fast_date(p);
    if (!date) return parse_datetime(text);
    FastTime time;
    if (n > DATE_CHARS) {
        const char sep = p[DATE_CHARS];
        const bool sep_read = sep == ' ' || (date->iso && (sep == 'T' || sep == 't'));
        const std::optional<FastTime> read = sep_read ? fast_time(p + DATE_CHARS + 1, n - DATE_CHARS - 1) : std::nullopt;
        if (!read) return parse_datetime(text);
        time = *read;
    }
    return fast_datetime(*date, time);
}

std::optional<DateTimeUs> fast_parse_date_and_time(std::string_view date, std::string_view time,
                                                   DateAndTimeMemo& memo, std::string& scratch) {
    // The joined text is of a fast layout exactly when both parts are; its
    // date-time is then the date's midnight plus the time of day, and either
    // part out of range leaves none, as make_datetime() would for the whole.
    const bool fast_lengths = date.size() == DATE_CHARS && (time.size() == MINUTES_CHARS - DATE_CHARS - 1 ||
                                                            time.size() == SECONDS_CHARS - DATE_CHARS - 1);
    const std::optional<FastTime> t = fast_lengths ? fast_time(time.data(), time.size()) : std::nullopt;
    const bool same_date = t && !memo.date.empty() && date == memo.date;
    if (t && !same_date) {
        if (const std::optional<FastDate> d = fast_date(date.data())) {
            memo.date = date;
            memo.midnight = fast_datetime(*d, FastTime{});
        } else {
            memo.date = {};
        }
    }
    if (!t || memo.date.empty() || date != memo.date) {
        scratch.assign(date);
        scratch += ' ';
        scratch.append(time);
        return fast_parse_datetime(scratch);
    }
    if (!memo.midnight) return std::nullopt;
    // The time of day: its microseconds after 1970-01-01, whose midnight is 0.
    const std::optional<DateTimeUs> time_of_day = fast_datetime(FastDate{false, 1, 1, 1970}, *t);
    if (!time_of_day) return std::nullopt;
    return *memo.midnight + *time_of_day;
}

} // namespace veltaro
