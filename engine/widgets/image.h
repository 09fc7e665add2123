#pragma once
// A coloured rect or a sprite stretched over the element's rect, optionally filled only in part: horizontal
// and vertical fills cut the rect from one side (a sprite is cut with it); a radial fill sweeps from the top
// clockwise (cool-downs) and is drawn in the image's colour only, without its sprite.
// A sprite is a content path without extension ("sprite/icon/hammer1"), loaded by the screen renderer.
//
// A sliced sprite (slice > 0) is a nine-slice frame: its corners, slice texels square, keep their size (slice ×
// slice_scale reference units, smaller only where the rect is too small for two), its edges stretch along
// their length and its middle both ways, so a rounded outlined frame fits any rect without blurred corners.
// On a button or toggle, pressed_sprite and disabled_sprite replace the sprite while it is pressed or not
// interactable (their tint is then the image's colour alone).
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
    float slice = 0;              // texels kept unstretched at each edge; 0: the sprite stretches whole
    float slice_scale = 1;        // reference units per texel of the slices
    std::string pressed_sprite;   // the look while pressed; empty: the sprite, tinted
    std::string disabled_sprite;  // the look while not interactable; empty: the sprite, tinted

    // The part of the rect a horizontal or vertical fill shows, as fractions of the rect (y down): x, y, w, h.
    rect fill_fraction() const;
};

} // namespace engine
