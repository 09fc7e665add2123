#pragma once
// Reading the screens' rich text: colour runs "<color=#RRGGBBAA>…</color>" (also "#RRGGBB"), which nest, and
// inline sprites "<sprite name=star>" (the name may be quoted). Anything else that looks like a tag, and a
// "</color>" with no run open, stays as characters.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct rich_run {
    std::string text;    // characters of the run (empty for a sprite)
    engine::color color; // the innermost open colour, or the base colour
    std::string sprite;  // the sprite's name for an inline sprite, else empty
    bool operator==(const rich_run&) const = default;
};

// Runs in order; neighbouring characters of one colour form one run.
std::vector<rich_run> parse_rich_text(std::string_view text, color base);
// The text with its tags removed (sprites dropped), what a plain-text reader sees.
std::string strip_rich_text(std::string_view text);

} // namespace engine
