#pragma once
// A text on a screen or in the world: what it says, the font role it is drawn in, its line spacing and
// whether its tags ("<color=#RRGGBBAA>", "<sprite name=gold>") are read as rich text. The renderer maps the
// font role to a font; an empty role is the renderer's default.
#include <string>

#include "engine/scene/component.h"

namespace engine {

class text_element : public component {
    KOLVA_COMPONENT(text_element)

public:
    std::string text;          // what it shows
    std::string font;          // font role ("eng", "global"); empty: the default font
    float line_spacing = 1;    // factor on the font's own line height
    bool rich_text = true;     // tags are markup, not characters
};

} // namespace engine
