#pragma once
// Small CSV files of whole numbers over a time line in seconds, as the tests
// of the chart open them.
#include <functional>
#include <string>
#include <vector>

namespace veltaro::test {

// "Time_s;NAME;..." and a row for each second from 0 to `last_second`, its
// values `values(second)` in the order of `names`.
inline std::string seconds_csv(const std::vector<std::string>& names, int last_second,
                               const std::function<std::vector<long long>(int)>& values) {
    std::string csv = "Time_s";
    for (const std::string& name : names) csv += ";" + name;
    csv += "\n";
    for (int i = 0; i <= last_second; ++i) {
        csv += std::to_string(i);
        for (long long v : values(i)) csv += ";" + std::to_string(v);
        csv += "\n";
    }
    return csv;
}

} // namespace veltaro::test
