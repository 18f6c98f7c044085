/*
 * Builds a telemetry log by merging sources that are already in time order. Three sensors and one
 * event source each hold the stamp of their next line, and the writer keeps taking the line with
 * the smallest stamp. Writing a line moves its source on to its next stamp, so the merge needs no
 * queue and no sorting. The sensors share one Signals object, which they only read, while jitter,
 * noise and event choices come from separately numbered random streams. The log gets its final
 * name at the closing commit.
 */
#include "FlightLog.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Signals.h"
#include "TextFile.h"

namespace veltaro::benchgen {

namespace {

// A channel's `decimals` says how far the point moves in the raw integer: 512 with 2 decimals
// stands for 5.12 V. Name and unit go into the definition lines, type and decimals into each
// report.
struct Channel {
    int number;
    const char* name;
    const char* unit;
    int type;
    int decimals;
};

struct Sensor {
    const char* id;
    const char* device;
    std::vector<Channel> channels;
    std::int64_t period_ms;
    std::int64_t phase_ms;
};

// With at most 3 ms of jitter, the phases 0, 40 and 70 keep two sensors from ever sharing a stamp.
// The order of the channels must match the order of the numbers from SensorStream::values(). The
// degree sign's literal ends before the C because a hex escape would take in that letter as a
// digit.
const std::array<Sensor, 3> SENSORS = {{
    {"4200434692", "Rx", {{1, "U Rx", "V", 1, 2}, {2, "Q", "%", 0, 0}, {3, "A1", "", 0, 0}}, 100, 0},
    {"4201985307",
     "MGPS",
     {{1, "Altitude", "m", 4, 1}, {2, "Vario", "m/s", 1, 2}, {3, "Speed", "km/h", 1, 1}, {4, "Distance", "m", 4, 0}},
     200,
     40},
    {"4203212345",
     "ESC",
     {{1, "U Bat", "V", 1, 1},
      {2, "Current", "A", 1, 1},
      {3, "Capacity", "mAh", 4, 0},
      {4, "RPM", "rpm", 4, 0},
      {5, "Temp", "\xC2\xB0" "C", 1, 0}},
     500,
     70},
}};
constexpr const char* EVENT_ID = "0000000000";
constexpr std::array<const char*, 7> EVENT_TEXTS = {
    "Motor an", "Motor aus", "Timer 1 gestartet", "Alarm: U Rx niedrig", "H\xC3\xB6henalarm 120 m",
    "Flugphase Landung", "Kapazit\xC3\xA4t 80 %"};
constexpr std::int64_t LOG_START_MS = 20'000;

// One sensor's report times: every period from the start, plus 0..3 ms of
// jitter from a stream of its own, so the event stream can follow Rx's clock.
class ReportClock {
public:
    ReportClock(const Sensor& s, std::uint64_t seed, std::uint64_t stream) : sensor_(&s), jitter_(seed, stream) {}
    std::int64_t next() {
        // Jitter is added to the ideal grid and does not pile up: the ESC's report k = 3 falls on
        // 20000 + 1500 + 70 = 21570 ms plus 0..3. Periods far longer than the jitter keep the
        // stamps rising, which the merge relies on.
        return LOG_START_MS + k_++ * sensor_->period_ms + sensor_->phase_ms + jitter_.integer(0, 4);
    }

private:
    const Sensor* sensor_;
    RandomStream jitter_;
    std::int64_t k_ = 0;
};

// A source of lines in time order: the time stamp of its next line and the line.
struct Stream {
    virtual ~Stream() = default;
    virtual std::int64_t time() const = 0;
    virtual void put_line(TextFile& out) = 0; // writes the line of time() and moves on
};

void put_stamp(TextFile& out, std::int64_t ms) {
    char text[24];
    std::snprintf(text, sizeof text, "%09lld", static_cast<long long>(ms));
    out.put(text);
}

// The sensor reports -1 as the unsigned 32-bit pattern; readers must undo it.
void put_raw(TextFile& out, std::int64_t value) {
    // Only -1 takes this form; a Vario of -35 is written with its minus sign.
    if (value == -1) out.put("4294967295");
    else out.put_integer(value);
}

class SensorStream : public Stream {
public:
    // Fields are initialized in the order of their declaration: clock_ needs sensor_, and time_
    // takes the first report from clock_, so those three must stay in that order.
    SensorStream(std::size_t index, const Signals& signals, std::uint64_t seed)
        : index_(index), sensor_(SENSORS[index]), signals_(signals), clock_(sensor_, seed, 10 + index),
          noise_(seed, 20 + index), time_(clock_.next()) {}

    std::int64_t time() const override { return time_; }

    void put_line(TextFile& out) override {
        // Call values() once per line, as it draws noise and, for the ESC, adds to the used
        // capacity.
        const std::vector<std::int64_t> raw = values(double(time_) / 1000.0);
        put_stamp(out, time_);
        out.put(';');
        out.put(sensor_.id);
        for (std::size_t c = 0; c < sensor_.channels.size(); ++c) {
            const Channel& ch = sensor_.channels[c];
            out.put(';');
            out.put_integer(ch.number);
            out.put(';');
            out.put_integer(ch.type);
            out.put(';');
            out.put_integer(ch.decimals);
            out.put(';');
            put_raw(out, raw[c]);
        }
        out.put('\n');
        time_ = clock_.next();
    }

private:
    static std::int64_t whole(double v) { return std::int64_t(std::nearbyint(v)); }

    // Raw integer values per channel (before decimals) at time t (seconds).
    std::vector<std::int64_t> values(double t) {
        constexpr double tau = 2 * std::numbers::pi;
        const double gas = signals_.throttle(t);
        if (index_ == 0) { // Rx
            const std::int64_t u = 512 - whole(4 * gas) + whole(noise_.normal(0, 1.5));
            const std::int64_t q = std::clamp<std::int64_t>(100 - std::abs(whole(noise_.normal(0, 3))), 0, 100);
            return {u, q, noise_.integer(6, 10)};
        }
        if (index_ == 1) { // altitude / GPS
            const double w1 = tau / 600.0, w2 = tau / 71.0;
            const double alt = std::max(80 + 60 * std::sin(w1 * t) + 15 * std::sin(w2 * t + 1), 0.0);
            // The derivative of the two sinusoids in `alt`, so climb rate and altitude agree apart
            // from the noise.
            const double vario = 60 * w1 * std::cos(w1 * t) + 15 * w2 * std::cos(w2 * t + 1);
            // Braced values are evaluated from left to right, which fixes the order of the noise
            // draws and with it the output for a seed.
            return {whole(alt * 10 + noise_.normal(0, 3)), whole(vario * 100 + noise_.normal(0, 30)),
                    whole((40 + 30 * gas) * 10 + noise_.normal(0, 5)),
                    whole(200 + 150 * std::sin(tau * t / 300.0) + noise_.normal(0, 2))};
        }
        // ESC; a fresh pack every 10 minutes, the capacity counts from its first report.
        const double current = std::max(gas * 80 + noise_.normal(0, 0.5), 0.0);
        const double pack_t = std::fmod(t, 600.0);
        // Amperes times 0.5 s give ampere-seconds, and 3.6 of them make 1 mAh: 36 A adds 5 mAh per
        // report.
        used_mah_ += current * 0.5 / 3.6; // two reports per second
        const std::int64_t pack = std::int64_t(t / 600.0);
        // The sum already holds this report's share when a pack starts, so the first report of
        // each pack shows 0. As pack_ begins at -1, the very first report starts a pack too.
        if (pack != pack_) {
            pack_ = pack;
            pack_start_mah_ = used_mah_;
        }
        // Halfway through a pack at 40 A the voltage is 25.2 - 2.1 - 0.8 = 22.3 V, written as 223.
        return {whole((25.2 - 4.2 * pack_t / 600.0 - 0.02 * current) * 10), whole(current * 10),
                whole(used_mah_ - pack_start_mah_), whole(std::max(gas * 9000 + noise_.normal(0, 40), 0.0)),
                whole(25 + 20 * gas + noise_.normal(0, 0.7))};
    }

    std::size_t index_;
    const Sensor& sensor_;
    const Signals& signals_;
    ReportClock clock_;
    RandomStream noise_;
    std::int64_t time_;
    double used_mah_ = 0.0, pack_start_mah_ = 0.0;
    std::int64_t pack_ = -1;
};

// Events after one in 450 Rx reports: half share its time stamp, half come
// 5..9 ms later on a stamp of their own.
class EventStream : public Stream {
public:
    // The same seed and stream number as the Rx sensor's clock, so this private copy yields
    // exactly the Rx stamps. Changing one without the other would detach the events from the Rx
    // reports.
    EventStream(std::uint64_t seed) : rx_clock_(SENSORS[0], seed, 10), choice_(seed, 30) { advance(); }

    std::int64_t time() const override { return time_; }

    void put_line(TextFile& out) override {
        put_stamp(out, time_);
        out.put(';');
        out.put(EVENT_ID);
        out.put(";1;0;0;");
        out.put(EVENT_TEXTS[std::size_t(text_)]);
        out.put('\n');
        advance();
    }

private:
    void advance() {
        // Each pass uses up one Rx report, chosen or not, to stay in step with the sensor. An own
        // stamp lies at most 9 ms after its report, well before the next one, so events stay in
        // time order.
        for (;;) {
            const std::int64_t rx = rx_clock_.next();
            if (choice_.uniform() >= 1.0 / 450.0) continue;
            const bool own_stamp = choice_.uniform() < 0.5;
            time_ = rx + (own_stamp ? 5 + choice_.integer(0, 5) : 0);
            text_ = choice_.integer(0, std::int64_t(EVENT_TEXTS.size()));
            return;
        }
    }

    ReportClock rx_clock_;
    RandomStream choice_;
    std::int64_t time_ = 0;
    std::int64_t text_ = 0;
};

} // namespace

std::uintmax_t write_flight_log(const std::filesystem::path& path, std::int64_t timestamps, std::uint64_t seed) {
    assert(timestamps >= 1);
    const Signals signals(seed);
    SensorStream rx(0, signals, seed), gps(1, signals, seed), esc(2, signals, seed);
    EventStream events(seed);
    // On the same time stamp: sensor order, the event last.
    const std::array<Stream*, 4> streams = {&rx, &gps, &esc, &events};

    TextFile out(path);
    out.put("# Flight 3\n");
    for (const Sensor& s : SENSORS) {
        out.put(std::string("000000000;") + s.id + ";0;" + s.device + ";\n");
        for (const Channel& ch : s.channels)
            out.put(std::string("000000000;") + s.id + ";" + std::to_string(ch.number) + ";" + ch.name + ";" +
                    ch.unit + "\n");
    }
    std::int64_t distinct = 0;
    std::int64_t last = -1;
    for (;;) {
        // min_element returns the first of equal elements, so the order of `streams` settles ties.
        Stream* first = *std::min_element(streams.begin(), streams.end(),
                                          [](const Stream* a, const Stream* b) { return a->time() < b->time(); });
        const bool new_stamp = first->time() != last;
        // Checked only when the stamp changes, so an event sharing the last counted stamp is still
        // written.
        if (new_stamp && distinct == timestamps) break;
        if (new_stamp) {
            ++distinct;
            last = first->time();
        }
        first->put_line(out);
    }
    return out.commit();
}

} // namespace veltaro::benchgen
