// Shared helpers of the test programs.
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kolva_test {

// A capture sees the diagnostic lines too, as --verbose shows them.
log_capture::log_capture() : threshold_(engine::log_threshold()) {
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // puts the earlier sink back.
    previous_ =
        engine::set_log_sink([this](engine::log_level, std::string_view line) { lines_.emplace_back(line); });
    engine::set_log_threshold(engine::log_level::debug);
}
// Nested captures must end in the reverse of the order they began, or an outer one's sink would be
// put back after it is gone.
log_capture::~log_capture() {
    engine::set_log_threshold(threshold_);
    engine::set_log_sink(std::move(previous_));
}
bool log_capture::contains(const std::string& needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

// The enclosing recorder is remembered before this one becomes active, so nested recorders form a
// stack and a failure goes to the innermost alone.
call_failures::call_failures() : outer_(active_), previous_(engine::set_call_failure_handler(&record)) {
    active_ = this;
}
call_failures::~call_failures() {
    active_ = outer_;
    engine::set_call_failure_handler(previous_);
}
void call_failures::record(const engine::call_failure& f) {
    if (active_) active_->failures_.push_back(f);
}
namespace {
bool has_all(const std::string& text, std::initializer_list<std::string_view> needles) {
    return std::all_of(needles.begin(), needles.end(),
                       [&](std::string_view s) { return text.find(s) != std::string::npos; });
}
} // namespace

// An empty needle list matches every text, so count({}) gives the number of all recorded failures.
int call_failures::count(std::initializer_list<std::string_view> needles) const {
    return static_cast<int>(std::count_if(failures_.begin(), failures_.end(),
                                          [&](const auto& f) { return has_all(f.text(), needles); }));
}

assert_failures::assert_failures() : outer_(active_), previous_(engine::set_assert_handler(&record)) {
    active_ = this;
}
assert_failures::~assert_failures() {
    active_ = outer_;
    engine::set_assert_handler(previous_);
}
void assert_failures::record(const engine::assert_failure& f) {
    if (active_) active_->failures_.push_back(engine::describe_failure(f));
}
int assert_failures::count(std::initializer_list<std::string_view> needles) const {
    return static_cast<int>(
        std::count_if(failures_.begin(), failures_.end(), [&](const auto& t) { return has_all(t, needles); }));
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& p, std::string_view text) {
    // A bare file name has no parent, and create_directories would be handed an empty path.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

int line_at(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace kolva_test
