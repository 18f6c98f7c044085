#pragma once
// The user's text of a failure, for tests that compare what a reader says.
#include <functional>
#include <string>

#include "core/Error.h"

namespace veltaro::test {

inline const std::string NO_FAILURE = "(no failure)";

// The message `run` fails with, or NO_FAILURE when it does not fail.
inline std::string failure_message(const std::function<void()>& run) {
    try {
        run();
    } catch (const VeltaroError& e) {
        return e.what();
    }
    return NO_FAILURE;
}

} // namespace veltaro::test
