#pragma once
// A small JETI log with two devices, a definition per channel, values and one
// event: the tests' and the fuzz seeds' common sample.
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

} // namespace veltaro::test
