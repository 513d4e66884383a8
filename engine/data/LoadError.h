#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// Malformed data: the message names the file, the JSON location, the field and what was expected.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
