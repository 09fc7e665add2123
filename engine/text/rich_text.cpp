/*
 * Builds colour tags bottom up: color_tag wraps the digits of hex_rgba, which has compose print
 * each color_byte result as two upper-case hexadecimal digits.
 */
#include "engine/text/rich_text.h"

#include <cmath>

#include "engine/text/format.h"

namespace engine {

std::uint8_t color_byte(float component) {
    return static_cast<std::uint8_t>(std::lround(clamp01(component) * 255.0f));
}

std::string hex_rgba(color c) {
    return compose("{0:X2}{1:X2}{2:X2}{3:X2}",
                   {color_byte(c.r), color_byte(c.g), color_byte(c.b), color_byte(c.a)});
}

std::string color_tag(color c) { return "<color=#" + hex_rgba(c) + ">"; }

} // namespace engine
