// Shared helpers of the test programs.
#include "test_support.h"

#include <cstdlib>
#include <filesystem>

namespace kolva_test {

// A capture sees the diagnostic lines too, as --verbose shows them.
log_capture::log_capture() : threshold_(engine::log_threshold()) {
    previous_ = engine::set_log_sink([this](engine::log_level, std::string_view line) { lines_.emplace_back(line); });
    engine::set_log_threshold(engine::log_level::debug);
}
log_capture::~log_capture() {
    engine::set_log_threshold(threshold_);
    engine::set_log_sink(std::move(previous_));
}
bool log_capture::contains(const std::string& needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

temp_dir::temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolva-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
}
temp_dir::~temp_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace kolva_test
