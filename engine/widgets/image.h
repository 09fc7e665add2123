#pragma once
// A coloured rect or a sprite stretched over the element's rect, optionally filled only in part: horizontal
// and vertical fills cut the rect from one side (a sprite is cut with it); a radial fill sweeps from the top
// clockwise (cool-downs) and is drawn in the image's colour only, without its sprite.
// A sprite is a content path without extension ("sprite/icon/hammer1"), loaded by the screen renderer.
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it

namespace engine {

enum class fill_method { none, horizontal, vertical, radial };
KOLVA_NAMESPACE_ENUM_NAMES(fill_method, {"none", fill_method::none}, {"horizontal", fill_method::horizontal},
                           {"vertical", fill_method::vertical}, {"radial", fill_method::radial})

class image : public component {
    KOLVA_COMPONENT(image)

public:
    engine::color color{1, 1, 1, 1}; // multiplies the sprite; the fill colour without one
    std::string sprite;              // content path of a PNG without extension; empty: a plain rect
    fill_method fill = fill_method::none;
    float fill_amount = 1; // 0..1 of the rect shown
    int fill_origin =
        0; // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top, 1 right, 2 bottom, 3 left
    bool fill_clockwise = true;   // radial fills only
    bool preserve_aspect = false; // the sprite keeps its proportions, centred in the rect
    bool raycast_target = true;   // takes touches (and blocks them from what lies below)

    // The part of the rect a horizontal or vertical fill shows, as fractions of the rect (y down): x, y, w, h.
    rect fill_fraction() const;
};

} // namespace engine
