#pragma once
// A store that cannot be used at all: no folder for it, no file can be created there, the file cannot be
// written or read, another program holds it. The message is one line that says what failed and why; the
// kolva command prints it and exits with status 1. The file itself is left where it is.
#include <stdexcept>
#include <string>

namespace engine {

class store_error : public std::runtime_error {
public:
    explicit store_error(const std::string& reason) : std::runtime_error(reason) {}
};

// A write that did not reach the file: the store still holds what it held before the write. Whoever made the
// change must not let the player see it as done (the pick-up stays on the floor, the purchase is not made).
class store_write_error : public store_error {
public:
    store_write_error(const std::string& reason, bool disk_full) : store_error(reason), disk_full_(disk_full) {}
    // The disk (or the file system's quota) is full: freeing space lets later writes succeed.
    bool disk_full() const { return disk_full_; }

private:
    bool disk_full_;
};

} // namespace engine
