#pragma once
// A small JETI log with two devices, a definition per channel, values and one
// event: the tests' and the fuzz seeds' common sample.
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <string>
#include <string_view>

namespace veltaro::test {

inline constexpr std::string_view FLIGHT_LOG =
    "# Flight 3\n"
    "000000000;4200434692;0;Rx;\n"
    "000000000;4200434692;1;U Rx;V\n"
    "000000000;4200434692;2;Q;%\n"
    "000000000;4201985307;0;MGPS;\n"
    "000000000;4201985307;1;Altitude;m\n"
    "000000100;4200434692;1;1;2;509;2;0;0;95\n"
    "000000200;4201985307;1;1;1;980\n"
    "000000200;0000000000;1;0;0;Start\n"
    "000000300;4200434692;1;1;2;510\n";

// A log of `rows` rows a tenth of a second apart whose two defaults lie far
// apart: the voltage "Rx | U Rx (V)" is (volt_hundredths + i % 9) / 100, the
// quality "Rx | Q (%)" 90 + i % 7 in row i.
inline std::string steady_flight_log(int rows, int volt_hundredths = 480) {
    std::string log = "# Flug\n000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n"
                      "000000000;4200434692;2;Q;%\n";
    for (int i = 0; i < rows; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "%09d;4200434692;1;1;2;%d;2;0;0;%d\n", 100 + i * 100,
                      volt_hundredths + i % 9, 90 + i % 7);
        log += line;
    }
    return log;
}

// steady_flight_log with events: each text is reported by the event sensor
// with the time stamp of its row, so the rows stay as they are.
inline std::string flight_log_with_events(int rows, std::initializer_list<std::pair<int, std::string_view>> events) {
    std::string log = steady_flight_log(rows);
    for (const auto& [row, text] : events) {
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%09d", 100 + row * 100);
        log += std::string(stamp) + ";0000000000;1;0;0;" + std::string(text) + "\n";
    }
    return log;
}

} // namespace veltaro::test
