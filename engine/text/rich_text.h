#pragma once
// Building blocks of the screens' rich text: colour runs "<color=#RRGGBBAA>...</color>".
#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {

// A colour component in [0, 1] as a byte: clamped, times 255, rounded to the nearest whole number.
std::uint8_t color_byte(float component);
// The colour as eight upper-case hexadecimal digits: red, green, blue, alpha ("FF0000FF" for opaque red).
std::string hex_rgba(color c);
// The opening tag of a colour run: "<color=#" + hex_rgba(c) + ">".
std::string color_tag(color c);

} // namespace engine
