#include "engine/core/content_error.h"

#include <algorithm>

namespace engine {
namespace {
std::string compose(const std::string& file, int line, const std::string& message) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}
} // namespace

content_error::content_error(std::string file, int line, std::string message)
    : std::runtime_error(compose(file, line, message)), file_(std::move(file)), line_(line),
      message_(std::move(message)) {}

int line_of_offset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace engine
