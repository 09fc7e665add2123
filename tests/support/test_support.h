#pragma once
// Shared helpers of the test programs.
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace kolva_test {

// Captures log lines while it lives.
class log_capture {
public:
    log_capture();
    ~log_capture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& needle) const;

private:
    std::vector<std::string> lines_;
    engine::log_sink previous_;
    engine::log_level threshold_;
};

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace kolva_test
