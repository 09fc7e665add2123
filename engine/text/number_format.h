#pragma once
// The numeric formats of to_text (standard letters and custom patterns, described in format.h), one entry per
// kind of value: a float carries 7 significant digits into the pattern, a double 15.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::detail {

std::string format_whole(std::int64_t v, std::string_view format);
std::string format_single(float v, std::string_view format);
std::string format_double(double v, std::string_view format);

} // namespace engine::detail
