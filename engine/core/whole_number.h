#pragma once
// A whole number read from a text as a person typed it on a command line or in a tool: all of the text is the
// number (no blanks, no plus sign), and it lies within its bounds.
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

template <class T>
std::optional<T> whole_number(std::string_view text, T low = std::numeric_limits<T>::min(),
                              T high = std::numeric_limits<T>::max()) {
    T n{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || n < low || n > high) return std::nullopt;
    return n;
}

} // namespace engine
