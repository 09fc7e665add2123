/*
 * Joins file, line and message into the escaped what() text of a content error, and turns byte
 * offsets into line numbers.
 */
#include "engine/core/content_error.h"

#include <algorithm>

namespace engine {
namespace {
// A line of 0 or below is left out, giving "file: message".
std::string compose(const std::string& file, int line, const std::string& message) {
    return printable(line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message);
}
} // namespace

std::string printable(std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char b) {
        out += "\\x";
        // High nibble first: 0x1b becomes \x1b.
        out += hex[b >> 4];
        out += hex[b & 15];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7f) {
            escape(b);
        } else if (b == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            escape(b); // a C1 control in UTF-8 (U+0080 to U+009F, among them the one-byte escape U+009B)
            // The increment consumes the second byte, which would otherwise be copied raw.
            escape(static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

// The base is initialised before the members, so compose reads both strings before they are moved
// from.
content_error::content_error(std::string file, int line, std::string message)
    : std::runtime_error(compose(file, line, message)), file_(std::move(file)), line_(line),
      message_(std::move(message)) {}

int line_of_offset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace engine
