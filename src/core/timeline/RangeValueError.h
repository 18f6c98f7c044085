#pragma once
#include <stdexcept>
#include <string>

namespace veltaro {

// A value of the active range that cannot be converted at all: a zoom limit on
// a date-time axis outside the calendar a date-time can be written in. Callers
// catch it to show their invalid-range texts; it is not a user message.
class RangeValueError : public std::runtime_error {
public:
    explicit RangeValueError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace veltaro
