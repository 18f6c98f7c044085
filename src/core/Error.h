#pragma once
#include <stdexcept>
#include <string>

namespace veltaro {

// The one error type that crosses the core boundary. Its message is the text
// the user is to see, already in the current language (readers and the history
// take their texts from the Translator they are given).
class VeltaroError : public std::runtime_error {
public:
    explicit VeltaroError(const std::string& user_message) : std::runtime_error(user_message) {}
};

} // namespace veltaro
