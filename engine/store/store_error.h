#pragma once
// A store that cannot be used at all: no folder for it, or no file can be created there. The message is one
// line that says what failed and why; the kolva command prints it and exits with status 1.
#include <stdexcept>
#include <string>

namespace engine {

class store_error : public std::runtime_error {
public:
    explicit store_error(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace engine
